// The terminal's log: every line once, a repeated warning counted and summed up when the sink goes.
#include "engine/services/log.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(LogTest, TerminalWritesARepeatedWarningOnceAndItsCountAtTheEnd) {
    // Declared outside the inner block because the sink writes to it once more while being
    // destroyed, so the stream has to outlive the sink.
    std::ostringstream out;
    {
        engine::TerminalSink sink(out);
        for (int frame = 0; frame < 3; ++frame) {
            sink.write({engine::LogLevel::Warning, "Internet == Yes"});
            sink.write({engine::LogLevel::Normal, "frame"});
        }
        sink.write({engine::LogLevel::Warning, "once"});
        sink.write({engine::LogLevel::Error, "broken"});
        sink.write({engine::LogLevel::Error, "broken"});
        // While the sink lives, only the repeated warning is held back; equal normal lines and
        // equal errors come out each time.
        EXPECT_EQ(out.str(),
                  "warning: Internet == Yes\nframe\nframe\nframe\nwarning: once\nerror: broken\nerror: broken\n");
    }
    // Three writes less the one already printed gives 2; the warning written once gets no summary.
    EXPECT_EQ(out.str(),
              "warning: Internet == Yes\nframe\nframe\nframe\nwarning: once\nerror: broken\nerror: broken\n"
              "warning: Internet == Yes (2 more times)\n");
}

}  // namespace
