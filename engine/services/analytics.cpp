/*
 * Keeps event names in memory and writes them to a file while one is open, with one mutex guarding
 * both.
 */
#include "engine/services/analytics.hpp"

#include <cstdio>
#include <system_error>

namespace engine {

void Analytics::logEvent(std::string name) {
    const std::lock_guard lock(mutex_);
    // The number is taken before the push: with 2 events in memory this line gets 3, even if those
    // 2 came before the file was opened.
    if (file_.is_open()) file_ << analyticsLine(name, events_.size() + 1) << '\n' << std::flush;
    events_.push_back(std::move(name));
}

std::vector<std::string> Analytics::events() const {
    const std::lock_guard lock(mutex_);
    return events_;
}

bool Analytics::openFile(const std::filesystem::path& path) {
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    const std::lock_guard lock(mutex_);
    file_.close();
    // Closing a stream that had no file open sets its fail flag, so the flags are reset before
    // opening.
    file_.clear();
    file_.open(path, std::ios::app);
    return file_.is_open();
}

bool Analytics::fileOpen() const {
    const std::lock_guard lock(mutex_);
    return file_.is_open();
}

std::string analyticsLine(std::string_view name, std::size_t sequence) {
    std::string out = "{\"event\": \"";
    for (const char c : name) {
        // Bytes of UTF-8 text can be negative as plain char and would wrongly pass the test below
        // 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\", \"seq\": " + std::to_string(sequence) + "}";
}

}  // namespace engine
