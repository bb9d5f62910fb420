// The preference store under SIGKILL: runs the crash rounds and prints the tally.
//
//   prefs_crash_safety [--kills N] [--seed S] [--store FILE]
//
// Exits 0 when no store was corrupt and no value lost, 1 otherwise, 2 on a usage problem. The store
// is a fresh file (FILE, or one in a new temp folder, removed after a clean run). With --writer FILE
// it is the writer the rounds start and kill (reports go to stdout).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/reliability/prefs_crash_rounds.hpp"

int main(int argc, char** argv) {
    reliability::CrashRoundOptions options;
    options.writer = std::filesystem::read_symlink("/proc/self/exe");
    options.store =
        std::filesystem::temp_directory_path() / ("citydrive-crash-" + std::to_string(getpid())) / "prefs.sqlite3";
    bool storeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "prefs_crash_safety: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* value = argv[++i];
        if (arg == "--writer") return reliability::runCrashWriter(value, STDOUT_FILENO);
        if (arg == "--kills")
            options.kills = std::atoi(value);
        else if (arg == "--seed")
            options.seed = std::strtoull(value, nullptr, 10);
        else if (arg == "--store") {
            options.store = value;
            storeGiven = true;
        } else {
            std::fprintf(stderr, "prefs_crash_safety: unknown option %s\n", argv[i - 1]);
            return 2;
        }
    }
    try {
        const reliability::CrashTally tally = reliability::runCrashRounds(options);
        for (const std::string& problem : tally.problems) std::printf("%s\n", problem.c_str());
        std::printf("kills %d, sets reported as returned %lld, corrupt stores %d, lost values %d\n", tally.kills,
                    tally.acknowledged, tally.corruptStores, tally.lostValues);
        const bool clean = tally.corruptStores == 0 && tally.lostValues == 0 && tally.kills == options.kills;
        if (clean && !storeGiven) std::filesystem::remove_all(options.store.parent_path());
        return clean ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "prefs_crash_safety: %s\n", e.what());
        return 1;
    }
}
