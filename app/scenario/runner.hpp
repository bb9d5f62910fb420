#pragma once
// The scenario runner: runs scenario scripts (docs/scenarios.md) against a headless world and
// prints one line per print, expect and problem.
//
// Each file runs in a fresh world from the factory, so files do not see each other's state. The
// factory attaches the file's log capture before the world opens anything, so problems found while
// setting up (a preference store file that had to be moved aside) are among the file's log lines. A file
// with lines that do not parse runs no command. A problem while running (an unknown object path,
// component, field or operation, a scene that does not load, a value that cannot be compared, or any
// other error that reaches the line) is printed as "FILE:LINE: ..." and ends that file; the other
// files still run. Each "internal error" line the game logged (an engine fault, which the game logs
// and goes on from) counts as a failed expectation of its file.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class CaptureSink;
class LogSink;
class World;
}  // namespace engine

namespace app {

class ScenarioRunner {
public:
    // Makes a fresh world with `log` attached to its log first.
    using WorldFactory = std::function<std::unique_ptr<engine::World>(std::shared_ptr<engine::LogSink> log)>;

    ScenarioRunner(WorldFactory makeWorld, std::ostream& out);

    // Called with a file's world once all of its commands have run, before the world goes.
    void setAfterRun(std::function<void(engine::World&)> afterRun) { afterRun_ = std::move(afterRun); }

    // Runs the script `text` named `file` in messages.
    void run(const std::string& file, const std::string& text);
    // Reads and runs a file; an unreadable file or one that is not a regular file (a folder) is an
    // input problem.
    void runFile(const std::filesystem::path& file);

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    bool inputProblem() const { return inputProblem_; }
    // 2 after an input problem, else 1 if an expectation failed, else 0.
    int exitCode() const;
    // The last line: "N passed, N failed".
    void printSummary();

private:
    void reportInternalErrors(const std::string& file, const engine::CaptureSink& log);

    WorldFactory makeWorld_;
    std::function<void(engine::World&)> afterRun_;
    std::ostream& out_;
    int passed_ = 0;
    int failed_ = 0;
    bool inputProblem_ = false;
};

}  // namespace app
