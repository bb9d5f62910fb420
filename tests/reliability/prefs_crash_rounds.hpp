#pragma once
// Crash safety of the preference store: a writer process sets increasing values, one durable set
// at a time, and tells the driver through a pipe after each set returns; the driver kills it with
// SIGKILL at a random moment, opens the store and checks that it is sound and holds every value
// whose set had returned.
//
// Each step i of the writer sets "Value<i>" = i (a new key, as the shop's and the garage's flags
// are) and then "TotalCoins" = i (one key written over and over, as the coin balance is), and
// reports "V i" and "C i" after the respective set returns. A later writer picks up after the
// highest value in the store, so the store grows over the rounds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

struct CrashRoundOptions {
    std::filesystem::path writer;  // the program to run as the writer: WRITER --writer STORE
    std::filesystem::path store;   // the store file (removed with its -wal and -shm files first)
    int kills = 20;
    std::uint64_t seed = 1;
    int maxAcksBeforeKill = 40;  // a round kills after 0 to this many reported sets, then a random spin
};

struct CrashTally {
    int kills = 0;               // writers ended by SIGKILL
    int corruptStores = 0;       // opens that reported a problem, fell back to memory, or held a value never written
    int lostValues = 0;          // values whose set had returned but were not in the store
    long long acknowledged = 0;  // sets reported as returned, over all rounds
    std::vector<std::string> problems;  // one line per corrupt store or lost value, for the report
};

// Runs the rounds; throws std::runtime_error when a writer cannot be started or ends other than
// by the kill (it reports its own problem on stderr then).
CrashTally runCrashRounds(const CrashRoundOptions& options);

// The writer's loop: opens the store and sets values until it is killed. Returns an exit code
// only when the store could not be opened as a file store.
int runCrashWriter(const std::filesystem::path& store, int reportFd);

}  // namespace reliability
