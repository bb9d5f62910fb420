#pragma once
// What the dispatch boundary (World::guard) is running, as its error line names it: an event
// ("per frame"), or a kind and a name ("timed call" and "Tick" read "timed call Tick"). The two parts
// stay views, joined only when a line is written, so a call that goes well builds no string.
#include <string>
#include <string_view>

namespace engine {

class EventLabel {
public:
    EventLabel(const char* text) : kind_(text) {}
    EventLabel(std::string_view text) : kind_(text) {}
    EventLabel(const std::string& text) : kind_(text) {}
    EventLabel(std::string_view kind, std::string_view name) : kind_(kind), name_(name) {}

    std::string text() const {
        std::string out(kind_);
        if (!name_.empty()) out.append(" ").append(name_);
        return out;
    }

private:
    std::string_view kind_;
    std::string_view name_;
};

}  // namespace engine
