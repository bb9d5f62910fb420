#pragma once
// The analytics event log: every event the game reports ("level_start", ...), in the order reported.
// The world owns one for its whole run; tests and scenarios read it back. Main thread only.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Analytics {
public:
    void logEvent(std::string name) { events_.push_back(std::move(name)); }
    const std::vector<std::string>& events() const { return events_; }

private:
    std::vector<std::string> events_;
};

}  // namespace engine
