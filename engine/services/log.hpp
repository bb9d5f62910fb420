#pragma once
// The engine log: normal, warning and error lines fanned out to sinks (terminal, file, in-memory
// capture). A global switch turns every sink off at once; lines written while it is off are dropped.
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Normal, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

// Writes "text" (normal) or "warning: text" / "error: text" to stderr, or to the stream given. A
// warning it has written once is counted instead of written again (some checks warn every frame), and
// when the sink goes each such warning is written once more with the count of its repeats.
class TerminalSink : public LogSink {
public:
    explicit TerminalSink(std::ostream& out = std::cerr) : out_(out) {}
    ~TerminalSink() override;
    void write(const LogLine& line) override;

private:
    std::ostream& out_;
    std::map<std::string, long long> warningRepeats_;  // by text: times written after the first
};

// Appends lines to a file, flushed per line so a crash loses nothing already logged.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    void write(const LogLine& line) override;

private:
    std::ofstream out_;
};

// Keeps every line in memory; tests and the scenario runner read it back.
class CaptureSink : public LogSink {
public:
    void write(const LogLine& line) override { lines_.push_back(line); }
    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool contains(std::string_view fragment) const;
    // The text of every error line, oldest first.
    std::vector<std::string> errors() const;

private:
    std::vector<LogLine> lines_;
};

class Log {
public:
    void info(std::string_view text) { write(LogLevel::Normal, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    void addSink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }
    void removeSink(const std::shared_ptr<LogSink>& sink);

    // The global switch: false silences every sink.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
    bool enabled_ = true;
};

}  // namespace engine
