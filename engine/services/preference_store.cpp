#include "engine/services/preference_store.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInMemory = ":memory:";

// Fixed statements only; every value goes in through a bound parameter.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM preferences WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences ORDER BY key";
// The full check, not quick_check: on a read-only connection quick_check passes a file whose keys
// stand out of order (a damaged key), which look-ups then miss and sets add a second time.
constexpr const char* kIntegrityCheck = "PRAGMA integrity_check(1)";
constexpr const char* kCountTable = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'preferences'";
constexpr const char* kOtherTables =
    "SELECT group_concat(name, ', ') FROM sqlite_master"
    " WHERE type = 'table' AND name <> 'preferences' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

// Resets a statement and drops its bindings at the end of a call, so bound views never outlive it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int bindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(bytes));
}

// The first column of the first row of a fixed statement, or nothing when it fails.
std::optional<std::string> firstText(sqlite3* db, const char* sql) {
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    const PreferenceStore::Statement statement(prepared);
    if (rc != SQLITE_OK || sqlite3_step(prepared) != SQLITE_ROW) {
        return std::nullopt;
    }
    return columnText(prepared, 0);
}

std::string oneLine(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
        text.replace(at, 1, "; ");
    }
    return text;
}

float columnFloat(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>(sqlite3_column_double(statement, column));
}

std::string floatText(float value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Failures that say nothing about the file's contents: the file is kept where it is and a later
// launch can use it again.
bool isTemporary(int code) {
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT: return true;
    default: return false;
    }
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), "%Y%m%dT%H%M%S", &utc);
    return std::string(buffer.data(), length);
}

bool anyExists(const std::string& base) {
    std::error_code ignored;
    return fs::exists(base, ignored) || fs::exists(base + "-wal", ignored) || fs::exists(base + "-shm", ignored);
}

// Renames the database file and its sidecars to "<file>.corrupt-<stamp>" (plus "-wal", "-shm"), never
// over an existing file. Returns the new name of the database file, or nothing with `error` set.
std::optional<std::string> setAside(const std::string& file, std::string& error) {
    const std::string base = file + ".corrupt-" + utcStamp();
    std::string target = base;
    for (int n = 2; anyExists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string sidecar = file + suffix;
        if (!fs::exists(sidecar, ec)) {
            continue;
        }
        fs::rename(sidecar, target + suffix, ec);
        if (ec) {
            // A stale sidecar next to a new database would be read into it: do not start there.
            error = "its " + std::string(suffix + 1) + " file could not be moved (" + ec.message() + ")";
            return std::nullopt;
        }
    }
    return target;
}

// Rows of the lookup statement carry the type in column 0 and the value in column 1.
PreferenceStore::Type rowType(sqlite3_stmt* statement) {
    return static_cast<PreferenceStore::Type>(sqlite3_column_int(statement, 0));
}

constexpr std::string_view kInMemoryNotice = "using an in-memory store for this launch, nothing will be saved";

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

struct PreferenceStore::Opened {
    Database db;
    Statement select;
    Statement upsert;
    Statement deleteAll;
    Statement selectAll;
    int code = SQLITE_OK;
    std::string error;
    bool foreign = false;  // a database of another program: refused and left as it is
    bool noTable = false;  // the check found no table at all (an empty file or database)

    bool ok() const { return code == SQLITE_OK; }
};

bool PreferenceStore::prepareStatements(sqlite3* db, Opened& into) {
    const std::array<std::pair<const char*, Statement*>, 4> statements{{{kSelect, &into.select},
                                                                        {kUpsert, &into.upsert},
                                                                        {kDeleteAll, &into.deleteAll},
                                                                        {kSelectAll, &into.selectAll}}};
    for (const auto& [sql, target] : statements) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
            into.code = sqlite3_extended_errcode(db);
            into.error = sqlite3_errmsg(db);
            return false;
        }
        target->reset(prepared);
    }
    return true;
}

PreferenceStore::Opened PreferenceStore::openDatabase(const std::string& path, bool readOnly) {
    Opened opened;
    const auto fail = [&opened](int code, std::string reason) {
        opened.code = code;
        opened.error = std::move(reason);
        return std::move(opened);
    };
    sqlite3* raw = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    opened.db.reset(raw);
    if (rc != SQLITE_OK) {
        return fail(rc, raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    }
    sqlite3* db = opened.db.get();
    const auto failFromDb = [&fail, db] { return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db)); };
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    if (readOnly) {
        // The store is small: checking every page and the order of its keys finds damage before the
        // game relies on it.
        const std::optional<std::string> verdict = firstText(db, kIntegrityCheck);
        if (!verdict) {
            return failFromDb();
        }
        if (*verdict != "ok") {
            return fail(SQLITE_CORRUPT, "damaged: " + oneLine(*verdict));
        }
        // Tables of another program, or a table of ours in another shape: the file is not ours.
        const std::optional<std::string> others = firstText(db, kOtherTables);
        const std::optional<std::string> tables = firstText(db, kCountTable);
        if (!others || !tables) {
            return failFromDb();
        }
        const auto refuse = [&](std::string reason) {
            opened.foreign = true;
            return fail(SQLITE_ERROR, "not a preference store: " + std::move(reason));
        };
        if (!others->empty()) {
            return refuse("it holds tables of another program (" + *others + ")");
        }
        if (Opened shape; *tables != "0" && !prepareStatements(db, shape)) {
            return refuse("its preferences table has another shape (" + shape.error + ")");
        }
        opened.noTable = *tables == "0";
        return opened;
    }

    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail(SQLITE_READONLY, "the file is read-only");
    }
    const auto exec = [db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    // WAL with synchronous=FULL: each commit syncs the log, so a set survives a power cut once it returns.
    if (exec("PRAGMA journal_mode = WAL") != SQLITE_OK || exec("PRAGMA synchronous = FULL") != SQLITE_OK ||
        exec(kCreateTable) != SQLITE_OK) {
        return failFromDb();
    }
    prepareStatements(db, opened);
    return opened;
}

PreferenceStore::PreferenceStore(Opened opened, ProblemSink onProblem)
    : db_(std::move(opened.db)),
      inMemory_(false),
      onProblem_(std::move(onProblem)),
      select_(std::move(opened.select)),
      upsert_(std::move(opened.upsert)),
      deleteAll_(std::move(opened.deleteAll)),
      selectAll_(std::move(opened.selectAll)) {}

PreferenceStore::~PreferenceStore() {
    // Statements must be finalized before the connection closes.
    select_.reset();
    upsert_.reset();
    deleteAll_.reset();
    selectAll_.reset();
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& path, ProblemSink onProblem) {
    if (path == kInMemory) {
        return openInMemory(std::move(onProblem));
    }
    return openFile(path, std::move(onProblem));
}

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory(ProblemSink onProblem) {
    Opened opened = openDatabase(std::string(kInMemory), false);
    if (!opened.ok()) {
        throw std::runtime_error("preference store: no in-memory database either (" + opened.error + ")");
    }
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(opened), std::move(onProblem)));
    store->inMemory_ = true;
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openFile(const std::string& path, ProblemSink onProblem) {
    const auto fallBack = [&](const std::string& problem) {
        auto store = openInMemory(std::move(onProblem));
        store->fallbackReason_ = problem;
        store->report(problem + "; " + std::string(kInMemoryNotice));
        return store;
    };
    const std::string named = "preference store " + path;

    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            return fallBack("preference store folder " + parent.string() + " could not be created (" + ec.message() +
                            ")");
        }
    }

    // Nothing but a file of our own is opened for writing: SQLite would put a journal beside a device
    // such as /dev/null, and a file we may not read is the player's still.
    const fs::file_status status = fs::status(path, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        return fallBack(named + " is not a regular file; left it untouched");
    }
    if (existed && access(path.c_str(), R_OK | W_OK) != 0) {
        return fallBack(named + " could not be opened (" + std::strerror(errno) + "); left it untouched");
    }

    // A read-write connection may rewrite or remove the -wal file of a broken database when it closes,
    // so an existing file is first checked through a read-only one.
    Opened opened = existed ? openDatabase(path, true) : Opened{};
    const bool noTable = opened.noTable;
    if (opened.ok()) {
        opened = Opened{};  // the check's connection closes before the read-write one opens
        opened = openDatabase(path, false);
    }
    if (opened.ok()) {
        std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(opened), std::move(onProblem)));
        if (noTable) {
            store->report(named + " held no preferences (an empty file or database); started a new store in it");
        }
        return store;
    }
    const bool leaveAlone = isTemporary(opened.code) || opened.foreign;
    const std::string reason = opened.error;
    opened = Opened{};  // every handle on the file closes before it is moved

    if (leaveAlone || !existed) {
        return fallBack(named + " could not be opened (" + reason + "); left it untouched");
    }
    const std::string unreadable = named + " could not be read (" + reason + ")";
    std::string moveError;
    const std::optional<std::string> keptAs = setAside(path, moveError);
    if (!keptAs) {
        return fallBack(unreadable + " and could not be moved aside (" + moveError + ")");
    }
    Opened fresh = openDatabase(path, false);
    if (!fresh.ok()) {
        return fallBack(unreadable + "; kept it as " + *keptAs + ", but no new store could be created there (" +
                        fresh.error + ")");
    }
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(fresh), std::move(onProblem)));
    store->report(unreadable + "; kept it as " + *keptAs + " and started an empty store");
    return store;
}

void PreferenceStore::report(std::string_view what) const {
    if (onProblem_) {
        onProblem_(what);
    }
}

bool PreferenceStore::lookup(std::string_view key, const std::function<void(sqlite3_stmt*)>& read) const {
    sqlite3_stmt* statement = select_.get();
    const StatementUse use(statement);
    int rc = bindKey(statement, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    if (rc == SQLITE_ROW) {
        read(statement);
        return true;
    }
    if (rc != SQLITE_DONE) {
        report("preference store: could not read \"" + std::string(key) + "\" (" + sqlite3_errmsg(db_.get()) + ")");
    }
    return false;
}

void PreferenceStore::store(std::string_view key, Type type, const std::function<int(sqlite3_stmt*)>& bindValue) {
    sqlite3_stmt* statement = upsert_.get();
    const StatementUse use(statement);
    int rc = bindKey(statement, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_int(statement, 2, static_cast<int>(type));
    }
    if (rc == SQLITE_OK) {
        rc = bindValue(statement);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE) {
        report("preference store: could not write \"" + std::string(key) + "\" (" + sqlite3_errmsg(db_.get()) + ")");
    }
}

int PreferenceStore::getInt(std::string_view key, int def) const {
    int result = def;
    lookup(key, [&result](sqlite3_stmt* statement) {
        const std::int64_t value = sqlite3_column_int64(statement, 1);
        // Only an edited file can hold more than 32 bits; such a value is not an int of ours.
        if (rowType(statement) == Type::Int && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(value);
        }
    });
    return result;
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
    float result = def;
    lookup(key, [&result](sqlite3_stmt* statement) {
        if (rowType(statement) == Type::Float) {
            result = columnFloat(statement, 1);
        }
    });
    return result;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    std::string result(def);
    lookup(key, [&result](sqlite3_stmt* statement) {
        if (rowType(statement) == Type::String) {
            result = columnText(statement, 1);
        }
    });
    return result;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    store(key, Type::Int, [value](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 3, value); });
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    // SQLite turns a NaN into NULL on its own; binding NULL says so openly.
    store(key, Type::Float, [value](sqlite3_stmt* statement) {
        return std::isnan(value) ? sqlite3_bind_null(statement, 3)
                                 : sqlite3_bind_double(statement, 3, static_cast<double>(value));
    });
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    store(key, Type::String, [value](sqlite3_stmt* statement) {
        return sqlite3_bind_text64(statement, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return lookup(key, [](sqlite3_stmt*) {});
}

void PreferenceStore::clear() {
    sqlite3_stmt* statement = deleteAll_.get();
    const StatementUse use(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        report(std::string("preference store: could not clear (") + sqlite3_errmsg(db_.get()) + ")");
    }
}

std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
    std::vector<Entry> result;
    sqlite3_stmt* statement = selectAll_.get();
    const StatementUse use(statement);
    int rc = sqlite3_step(statement);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        Entry entry{columnText(statement, 0), static_cast<Type>(sqlite3_column_int(statement, 1)), {}};
        switch (entry.type) {
        case Type::Int: entry.value = std::to_string(sqlite3_column_int64(statement, 2)); break;
        case Type::Float: entry.value = floatText(columnFloat(statement, 2)); break;
        case Type::String: entry.value = columnText(statement, 2); break;
        }
        result.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) {
        report(std::string("preference store: could not list entries (") + sqlite3_errmsg(db_.get()) + ")");
    }
    return result;
}

std::string_view PreferenceStore::typeName(Type type) {
    switch (type) {
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::String: return "string";
    }
    return "unknown";
}

fs::path preferenceStorePathFor(std::string_view xdgDataHome, std::string_view home) {
    const fs::path leaf = fs::path("citydrive") / "prefs.sqlite3";
    if (const fs::path xdg(xdgDataHome); xdg.is_absolute()) {
        return xdg / leaf;
    }
    return fs::path(home) / ".local" / "share" / leaf;
}

fs::path defaultPreferenceStorePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string homeFromUser;
    if (home == nullptr || *home == '\0') {
        std::array<char, 4096> buffer{};
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
            homeFromUser = found->pw_dir;
        }
        home = homeFromUser.c_str();
    }
    return preferenceStorePathFor(xdg != nullptr ? xdg : "", home);
}

}  // namespace engine
