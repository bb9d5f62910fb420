#pragma once
// Shared by the benchmark programs: runs the registered benchmarks with the usual console output and
// keeps each benchmark's best time per iteration and its counters, so main() can compare benchmarks
// and print the figure a goal is about on its last line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct Result {
    double secondsPerIteration = 0;
    std::map<std::string, double> counters;
};

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    // Repetitions of one benchmark keep the fastest, the one least disturbed by other work on the
    // machine. A benchmark's time is the processor time of its thread, unless it asks for the wall
    // clock (UseRealTime, UseManualTime: waiting for files or worked out by itself): the machine is
    // shared, and the wall clock also counts the time other programs had the core.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const std::string name = run.benchmark_name();
            const bool wall =
                name.find("/real_time") != std::string::npos || name.find("/manual_time") != std::string::npos;
            const double seconds =
                (wall ? run.real_accumulated_time : run.cpu_accumulated_time) / static_cast<double>(run.iterations);
            const auto [it, first] = results_.try_emplace(name);
            if (!first && it->second.secondsPerIteration <= seconds) continue;
            it->second.secondsPerIteration = seconds;
            for (const auto& [name, counter] : run.counters) it->second.counters[name] = counter.value;
        }
    }

    // The result of the benchmark called `name` (as printed, e.g. "BM_Frame/100/1000").
    const Result& result(const std::string& name) const {
        const auto it = results_.find(name);
        if (it == results_.end()) throw std::runtime_error("benchmark " + name + " did not run");
        return it->second;
    }

private:
    std::map<std::string, Result> results_;
};

// Runs every registered benchmark (honouring the command line; three repetitions unless it says
// otherwise) and records what they measured. Standard output is line-buffered so the closing lines
// stay last when it shares a pipe with the library's context lines on standard error.
inline void runAll(int argc, char** argv, RecordingReporter& reporter) {
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (const char* arg : args) repetitionsGiven |= std::string_view(arg).starts_with("--benchmark_repetitions");
    static char defaultRepetitions[] = "--benchmark_repetitions=3";
    if (!repetitionsGiven) args.push_back(defaultRepetitions);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// The whole main() of a benchmark program: runs the benchmarks, then `summary(reporter)`, which reads
// the results and prints the closing lines. A benchmark that did not run (filtered out, failed) ends
// the program with 1 and the line "FIGURE: not measured (why)".
template <class Summary>
int runAndSummarise(int argc, char** argv, const char* figure, Summary&& summary) {
    RecordingReporter reporter;
    runAll(argc, argv, reporter);
    try {
        summary(reporter);
    } catch (const std::exception& e) {
        std::printf("%s: not measured (%s)\n", figure, e.what());
        return 1;
    }
    return 0;
}

}  // namespace bench
