#pragma once
// The analytics service: the game logs events by name ("GamePlay_LevelStart_0", ...). Every event is
// kept in memory in the order logged, for tests and scenarios, and, once a file is opened, appended
// to it as one JSON line: {"event": "NAME", "seq": N}. The game keeps the file in its data directory,
// beside the preference store; each line is flushed as written, so nothing logged is lost to a crash.
//
// Safe from any thread.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Analytics {
public:
    void logEvent(std::string name);
    // The events logged so far, oldest first.
    std::vector<std::string> events() const;

    // Appends events from now on to `path` (made, with its folder, when missing). Returns false, and
    // keeps to memory only, when the file cannot be opened.
    bool openFile(const std::filesystem::path& path);
    bool fileOpen() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::ofstream file_;
};

// The event's JSON line, without the line break.
std::string analyticsLine(std::string_view name, std::size_t sequence);

}  // namespace engine
