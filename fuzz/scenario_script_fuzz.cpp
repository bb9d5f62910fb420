// The scenario parser on arbitrary text: every line parses into a command or into one problem line
// naming the file and the line; nothing else may come of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/scenario/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const app::Script script = app::parseScript("fuzz.scenario", text);
    for (const std::string& error : script.errors)
        if (error.rfind("fuzz.scenario:", 0) != 0) std::abort();  // a problem that does not say where
    return 0;
}
