/*
 * Labels log lines by level and passes each one to the sinks in the order they were added. The
 * terminal sink folds repeated warnings into a count held until its destructor runs.
 */
#include "engine/services/log.hpp"

#include <algorithm>

namespace engine {
namespace {
std::string prefixed(const LogLine& line) {
    switch (line.level) {
    case LogLevel::Warning: return "warning: " + line.text;
    case LogLevel::Error: return "error: " + line.text;
    case LogLevel::Normal: break;
    }
    return line.text;
}
}  // namespace

TerminalSink::~TerminalSink() {
    for (const auto& [text, repeats] : warningRepeats_)
        if (repeats > 0) out_ << "warning: " << text << " (" << repeats << " more times)\n";
}

void TerminalSink::write(const LogLine& line) {
    if (line.level == LogLevel::Warning) {
        // try_emplace leaves an existing count alone, so a warning logged five times prints once
        // and ends with a count of 4 for the destructor to report.
        const auto [seen, first] = warningRepeats_.try_emplace(line.text, 0);
        if (!first) {
            ++seen->second;
            return;
        }
    }
    out_ << prefixed(line) << '\n';
}

FileSink::FileSink(const std::string& path) : out_(path, std::ios::app) {}

void FileSink::write(const LogLine& line) { out_ << prefixed(line) << std::endl; }

bool CaptureSink::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

std::vector<std::string> CaptureSink::errors() const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines_)
        if (line.level == LogLevel::Error) texts.push_back(line.text);
    return texts;
}

void Log::write(LogLevel level, std::string_view text) {
    if (!enabled_) return;
    const LogLine line{level, std::string(text)};
    for (const auto& sink : sinks_) sink->write(line);
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    // Drops every entry holding this pointer, so a sink added twice is gone after one call; one
    // that was not added changes nothing.
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

}  // namespace engine
