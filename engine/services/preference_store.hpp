#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The game's lasting state: a persistent map from string keys to 32-bit ints, floats and strings.
///
/// Reading rules, which game code relies on everywhere:
/// - a missing key reads as the caller's default;
/// - a key holding another type reads as the caller's default (an int is never read as a float);
/// - writing a key replaces its value and its type.
///
/// Storage: one SQLite database file (or ":memory:"). The file is in WAL mode with synchronous=FULL,
/// so every set is its own transaction that is on disk when the call returns; the game never needs
/// to flush. Nothing is cached in memory: every read goes to the database.
///
/// Opening never fails for the caller. A file that is not a database or is damaged is kept, renamed
/// to "<file>.corrupt-<UTC YYYYmmddTHHMMSS>" together with its -wal and -shm files, and an empty store
/// starts at the original path. A file that is not ours is left exactly as it is and the store runs in
/// memory for this launch: a database of another program (tables other than ours, or our table in
/// another shape), a path that is not a regular file (a folder, /dev/null), a file we may not read
/// or write, and one that is only temporarily unusable (locked by another process, read-only, disk
/// full). So does a store whose folder or file cannot be created. An empty file (0 bytes, or a
/// database without tables) becomes a new store. Each of these cases is reported exactly once
/// through the problem callback given to open(). Later read or write failures (disk removed, disk
/// full) are reported through the same callback, one line per failed call; a failed read returns the
/// caller's default.
///
/// Main thread only: the store is not safe to share between threads.
class PreferenceStore {
public:
    /// The numbers are written into the file: never renumber.
    enum class Type { Int = 0, Float = 1, String = 2 };

    /// One stored entry, for printing: the value is written as text (floats in their shortest form
    /// that reads back to the same float).
    struct Entry {
        std::string key;
        Type type;
        std::string value;
        bool operator==(const Entry&) const = default;
    };

    using ProblemSink = std::function<void(std::string_view)>;

    /// Opens (creating if needed, parent directories included) the store at `path`, or an in-memory
    /// store for ":memory:". Throws std::runtime_error only when not even an in-memory database can
    /// be created (out of memory).
    static std::unique_ptr<PreferenceStore> open(const std::string& path, ProblemSink onProblem = {});

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

    void setInt(std::string_view key, int value);
    /// A NaN is stored as SQL NULL and reads back as a quiet NaN.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    /// True when the key holds a value of any type.
    bool hasKey(std::string_view key) const;
    /// Removes every entry (QA "prefs clear"; the game itself never deletes a key).
    void clear();
    /// Every entry, ordered by key (byte order), so printed output is deterministic.
    std::vector<Entry> entries() const;

    /// True when the store runs in memory (asked for, or the file store could not be opened).
    bool inMemory() const { return inMemory_; }
    /// Why a file store could not be opened and the store runs in memory; empty otherwise.
    const std::string& fallbackReason() const { return fallbackReason_; }

    static std::string_view typeName(Type type);

    /// Owning handles for SQLite objects (the implementation's; no caller needs them).
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

private:
    struct Opened;

    PreferenceStore(Opened opened, ProblemSink onProblem);
    /// Read-write: switches to WAL, creates the table and prepares the statements. Read-only (an
    /// existing file, before any read-write connection touches it): reads every page, checks that the
    /// keys stand in order and, when the table exists, checks its shape; that connection is only for
    /// the check.
    static Opened openDatabase(const std::string& path, bool readOnly);
    /// Prepares the store's statements into `into`; on failure sets its code and error.
    static bool prepareStatements(sqlite3* db, Opened& into);
    static std::unique_ptr<PreferenceStore> openFile(const std::string& path, ProblemSink onProblem);
    static std::unique_ptr<PreferenceStore> openInMemory(ProblemSink onProblem);

    /// Hands the row of `key` (type in column 0, value in column 1) to `read`; false when it is absent.
    bool lookup(std::string_view key, const std::function<void(sqlite3_stmt*)>& read) const;
    /// Stores `key` with `type`; `bindValue` binds parameter 3 and returns the SQLite result code.
    void store(std::string_view key, Type type, const std::function<int(sqlite3_stmt*)>& bindValue);
    void report(std::string_view what) const;

    Database db_;
    bool inMemory_;
    std::string fallbackReason_;
    ProblemSink onProblem_;
    Statement select_;
    Statement upsert_;
    Statement deleteAll_;
    Statement selectAll_;
};

/// Where the game keeps its store: "$XDG_DATA_HOME/citydrive/prefs.sqlite3" when XDG_DATA_HOME is an
/// absolute path, else "$HOME/.local/share/citydrive/prefs.sqlite3" (HOME from the environment, or the
/// user database when unset). Reads the environment.
std::filesystem::path defaultPreferenceStorePath();

/// The same rule on explicit values (empty = unset); relative XDG_DATA_HOME values are ignored, as the
/// XDG rules ask. With neither value usable the path is relative to the working directory.
std::filesystem::path preferenceStorePathFor(std::string_view xdgDataHome, std::string_view home);

}  // namespace engine
