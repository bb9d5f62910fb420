#include "tests/reliability/prefs_crash_rounds.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string_view>

#include "engine/services/preference_store.hpp"

namespace reliability {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCoins = "TotalCoins";

std::string valueKey(long long step) { return "Value" + std::to_string(step); }

// One write(2) of a short line: a pipe takes it whole or not at all, so a kill never leaves half a
// report behind.
void report(int fd, char tag, long long step) {
    const std::string line = std::string(1, tag) + " " + std::to_string(step) + "\n";
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
}

// What the writer reported before it died.
struct Acks {
    long long values = 0;  // the highest step whose "Value<i>" set returned
    long long coins = 0;   // the highest step whose "TotalCoins" set returned
    int count = 0;
};

// Reads whole report lines from `fd` into `acks` until `until` reports have come (or the pipe ends).
void readAcks(int fd, std::string& pending, Acks& acks, int until) {
    char buffer[4096];
    while (acks.count < until) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            long long step = 0;
            std::from_chars(pending.data() + 2, pending.data() + end, step);
            (pending[0] == 'V' ? acks.values : acks.coins) = step;
            ++acks.count;
        }
    }
}

pid_t startWriter(const CrashRoundOptions& options, int& readEnd) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("crash rounds: no pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("crash rounds: fork failed");
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        const std::string writer = options.writer.string(), store = options.store.string();
        execl(writer.c_str(), writer.c_str(), "--writer", store.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    readEnd = ends[0];
    return child;
}

// Opens the store as the game would after the crash and checks it against what was reported.
void checkStore(const CrashRoundOptions& options, const Acks& acks, int round, CrashTally& tally) {
    const std::string where = "after kill " + std::to_string(round) + ": ";
    std::vector<std::string> opening;
    const auto store = engine::PreferenceStore::open(options.store.string(),
                                                     [&opening](std::string_view what) { opening.emplace_back(what); });
    if (!opening.empty() || store->inMemory()) {
        ++tally.corruptStores;
        tally.problems.push_back(where + (opening.empty() ? store->fallbackReason() : opening.front()));
        return;
    }
    for (long long step = 1; step <= acks.values; ++step) {
        if (store->getInt(valueKey(step), -1) != step) {
            ++tally.lostValues;
            tally.problems.push_back(where + valueKey(step) + " reads " +
                                     std::to_string(store->getInt(valueKey(step), -1)) + ", its set had returned");
        }
    }
    const int coins = store->getInt(kCoins, -1);
    if (coins < acks.coins) {
        ++tally.lostValues;
        tally.problems.push_back(where + "TotalCoins reads " + std::to_string(coins) + ", the set of " +
                                 std::to_string(acks.coins) + " had returned");
    }
    // At most the one set under way when the kill came can be there beyond what was reported.
    if (store->hasKey(valueKey(acks.values + 2)) || coins > acks.values + 1) {
        ++tally.corruptStores;
        tally.problems.push_back(where + "the store holds a value that was never written");
    }
}

void removeStore(const fs::path& store) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
}

}  // namespace

CrashTally runCrashRounds(const CrashRoundOptions& options) {
    if (!options.store.parent_path().empty()) fs::create_directories(options.store.parent_path());
    removeStore(options.store);
    std::mt19937_64 random(options.seed);
    CrashTally tally;
    Acks acks;  // over all rounds: each writer continues where the store left off
    for (int round = 1; round <= options.kills; ++round) {
        int readEnd = -1;
        const pid_t writer = startWriter(options, readEnd);
        std::string pending;
        const int before = acks.count;
        readAcks(readEnd, pending, acks,
                 before + std::uniform_int_distribution<int>(0, options.maxAcksBeforeKill)(random));
        // A spin of a random length puts the kill anywhere in the set under way (or in the opening).
        volatile long spin = std::uniform_int_distribution<long>(0, 3'000'000)(random);
        while (spin > 0) spin = spin - 1;
        kill(writer, SIGKILL);
        readAcks(readEnd, pending, acks, std::numeric_limits<int>::max());  // what came before the kill
        close(readEnd);
        int status = 0;
        waitpid(writer, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            throw std::runtime_error("crash rounds: the writer of round " + std::to_string(round) +
                                     " ended before the kill (status " + std::to_string(status) + ")");
        }
        ++tally.kills;
        checkStore(options, acks, round, tally);
    }
    tally.acknowledged = acks.count;
    return tally;
}

int runCrashWriter(const fs::path& path, int reportFd) {
    const auto store = engine::PreferenceStore::open(path.string(), [](std::string_view what) {
        std::fprintf(stderr, "writer: %.*s\n", int(what.size()), what.data());
    });
    if (store->inMemory()) return 3;
    // Go on after the highest step in the store: "TotalCoins" is set after "Value<i>", so a value may
    // be one step ahead of the coins.
    long long step = store->getInt(kCoins, 0) + 1;
    while (store->hasKey(valueKey(step))) ++step;
    for (;; ++step) {
        store->setInt(valueKey(step), static_cast<int>(step));
        report(reportFd, 'V', step);
        store->setInt(kCoins, static_cast<int>(step));
        report(reportFd, 'C', step);
    }
}

}  // namespace reliability
