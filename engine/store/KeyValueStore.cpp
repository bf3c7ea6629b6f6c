// The player's store on SQLite: one table, one open write transaction between flushes, one process per
// data folder. See docs/storage.md for where it lives and what a flush guarantees.
#include "store/KeyValueStore.h"

#include "base/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace eng {

namespace {

// The `type` column: what the game last stored under the key. The value column keeps SQLite's own
// storage class (INTEGER for bools and ints, REAL for floats and doubles, TEXT for strings).
enum StoredType : int { kBool = 1, kInt = 2, kFloat = 3, kDouble = 4, kString = 5 };

constexpr const char* kStoreFile = "store.sqlite";
constexpr const char* kLockFile = "store.lock";

std::unique_ptr<KeyValueStore> gStore;

// One value read back from the table.
struct Stored {
    int type = 0;
    int storageClass = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0.0;
    std::string s;
};

bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Whole-text number parsing: "12abc" is not a number.
bool parseInt64(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && !s.empty();
}

bool parseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && !s.empty();
}

// Text to double: numbers, plus "true"/"false" which bools written as text by hand would use.
bool textToDouble(const std::string& s, double& out) {
    if (s == "true") {
        out = 1.0;
        return true;
    }
    if (s == "false") {
        out = 0.0;
        return true;
    }
    return parseDouble(s, out);
}

int clampToInt(double d) {
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d); // truncates toward zero
}

int clampToInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float toFloat(double d) {
    // Converting a double beyond float range is undefined; round it the way IEEE would.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

template <typename T> std::string shortestText(T value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return {};
    return std::string(buf, ptr);
}

std::string uniqueDamagedName(const std::string& base) {
    std::string name = base + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string candidate = name;
    std::error_code ec;
    // Two damaged files within one second must not overwrite each other: both may hold the player's data.
    for (int n = 1; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n) {
        candidate = name + "." + std::to_string(n);
    }
    return candidate;
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // Services and some sandboxes run without HOME; the password database still knows the folder.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    return {};
}

} // namespace

struct KeyValueStore::Impl {
    std::string dataDir;
    std::string dbPath;
    int lockFd = -1;
    sqlite3* db = nullptr;
    sqlite3_stmt* getStmt = nullptr;
    sqlite3_stmt* setStmt = nullptr;

    enum class OpenResult { Ok, Damaged, Failed };

    ~Impl() {
        closeDatabase();
        if (lockFd >= 0) ::close(lockFd); // closing the descriptor releases the flock
    }

    void closeDatabase() {
        sqlite3_finalize(getStmt);
        sqlite3_finalize(setStmt);
        getStmt = setStmt = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool exec(const char* sql) {
        char* msg = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            logError("store: \"%s\" failed: %s", sql, msg ? msg : sqlite3_errstr(rc));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Opens the database file and proves it usable: it reads, passes quick_check and holds our table.
    // `reason` explains a Damaged or Failed result.
    OpenResult openDatabase(std::string& reason) {
        int rc = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            reason = lastError();
            return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db, 1);

        // quick_check reads every page, so a file that is not a database or has broken pages shows here.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        std::string verdict;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(check, 0);
                verdict = text ? reinterpret_cast<const char*>(text) : "";
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK && rc != SQLITE_DONE) reason = lastError();
        sqlite3_finalize(check);
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        if (verdict != "ok") {
            reason = "quick_check: " + verdict;
            return OpenResult::Damaged;
        }
        // Checked before anything below writes to the file, so a foreign file is moved aside untouched.
        if (!kvTableFits(reason)) return OpenResult::Damaged;

        // WAL with synchronous=FULL: a commit is appended to the write-ahead log and fsynced before COMMIT
        // returns, so it survives a killed process and a power cut alike.
        sqlite3_stmt* mode = nullptr;
        std::string journal;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
            sqlite3_step(mode) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(mode, 0);
            journal = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(mode);
        if (journal != "wal") {
            // Some file systems cannot share memory maps; the rollback journal is just as durable at FULL.
            logWarning("store: write-ahead log unavailable in %s, using the rollback journal",
                       dataDir.c_str());
            if (!exec("PRAGMA journal_mode=DELETE")) {
                reason = lastError();
                return OpenResult::Failed;
            }
        }
        if (!exec("PRAGMA synchronous=FULL") ||
            !exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER, value)")) {
            reason = lastError();
            return isDamageCode(sqlite3_extended_errcode(db)) ? OpenResult::Damaged : OpenResult::Failed;
        }

        rc = sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &getStmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                    &setStmt, nullptr);
        }
        if (rc != SQLITE_OK) {
            reason = lastError();
            return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
        return OpenResult::Ok;
    }

    // True when there is no kv table yet or it has our three columns. A database whose kv table is
    // laid out otherwise is someone else's file, not a store we can use.
    bool kvTableFits(std::string& reason) {
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &info, nullptr) != SQLITE_OK) {
            reason = lastError();
            return false;
        }
        int columns = 0;
        bool hasKey = false, hasType = false, hasValue = false;
        while (sqlite3_step(info) == SQLITE_ROW) {
            ++columns;
            const unsigned char* text = sqlite3_column_text(info, 1);
            std::string name = text ? reinterpret_cast<const char*>(text) : "";
            hasKey = hasKey || name == "key";
            hasType = hasType || name == "type";
            hasValue = hasValue || name == "value";
        }
        sqlite3_finalize(info);
        if (columns == 0 || (hasKey && hasType && hasValue)) return true;
        reason = "its kv table is not laid out as key, type, value";
        return false;
    }

    // Moves the damaged file (and its log and index, which belong to it) aside under one new name.
    bool moveAside(std::string& movedTo, std::string& error) {
        movedTo = uniqueDamagedName(dbPath);
        std::error_code ec;
        fs::rename(dbPath, movedTo, ec);
        if (ec) {
            error = "cannot move the damaged store " + dbPath + " aside: " + ec.message();
            return false;
        }
        // SQLite looks for "<file>-wal" next to a database, so the copy stays readable with its log.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            std::error_code sideEc;
            if (fs::exists(dbPath + suffix, sideEc)) fs::rename(dbPath + suffix, movedTo + suffix, sideEc);
        }
        return true;
    }

    bool lookup(const std::string& key, Stored& out) {
        if (!getStmt) return false;
        sqlite3_reset(getStmt);
        sqlite3_bind_text(getStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(getStmt);
        bool found = false;
        if (rc == SQLITE_ROW) {
            found = true;
            out.type = sqlite3_column_int(getStmt, 0);
            out.storageClass = sqlite3_column_type(getStmt, 1);
            switch (out.storageClass) {
            case SQLITE_INTEGER:
                out.i = sqlite3_column_int64(getStmt, 1);
                break;
            case SQLITE_FLOAT:
                out.d = sqlite3_column_double(getStmt, 1);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* bytes = sqlite3_column_blob(getStmt, 1);
                int n = sqlite3_column_bytes(getStmt, 1);
                out.s.assign(bytes ? static_cast<const char*>(bytes) : "",
                             bytes ? static_cast<size_t>(n) : 0);
                break;
            }
            default:
                break;
            }
        } else if (rc != SQLITE_DONE) {
            logError("store: reading \"%s\" failed: %s", key.c_str(), lastError().c_str());
        }
        sqlite3_reset(getStmt);
        sqlite3_clear_bindings(getStmt);
        return found;
    }

    // Binds the key and type, lets `bindValue` bind ?3, and writes inside the open transaction.
    template <typename Bind> void store(const std::string& key, int type, Bind bindValue) {
        if (!setStmt) return;
        // A failed statement may roll the transaction back on its own, so ask SQLite rather than keep a flag.
        if (sqlite3_get_autocommit(db) && !exec("BEGIN")) return;
        sqlite3_reset(setStmt);
        sqlite3_bind_text(setStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(setStmt, 2, type);
        bindValue(setStmt);
        if (sqlite3_step(setStmt) != SQLITE_DONE) {
            logError("store: writing \"%s\" failed: %s", key.c_str(), lastError().c_str());
        }
        sqlite3_reset(setStmt);
        sqlite3_clear_bindings(setStmt);
    }

    void commit() {
        if (!db || sqlite3_get_autocommit(db)) return;
        if (!exec("COMMIT")) {
            logError("store: flush of %s failed, recent changes are not saved", dbPath.c_str());
            if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
        }
    }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() {
    if (impl_) impl_->commit();
}

KeyValueStore* KeyValueStore::getInstance() {
    return gStore.get();
}

bool KeyValueStore::open(const std::string& dataDir, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    // Reopening (the same folder or another) first flushes and unlocks the store in use.
    close();
    if (dataDir.empty()) return fail("no data folder: neither XDG_DATA_HOME nor HOME gives one");

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        return fail("cannot use data folder " + dataDir + ": " + (ec ? ec.message() : "not a folder"));
    }

    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    Impl& impl = *store->impl_;
    impl.dataDir = dataDir;
    impl.dbPath = (fs::path(dataDir) / kStoreFile).string();

    std::string lockPath = (fs::path(dataDir) / kLockFile).string();
    impl.lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (impl.lockFd < 0) return fail("cannot create " + lockPath + ": " + std::strerror(errno));
    if (flock(impl.lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return fail("another Shoot Pop is already using " + dataDir);
        return fail("cannot lock " + lockPath + ": " + std::strerror(errno));
    }

    std::string reason;
    Impl::OpenResult result = impl.openDatabase(reason);
    if (result == Impl::OpenResult::Damaged) {
        impl.closeDatabase();
        std::string movedTo;
        std::string moveError;
        if (!impl.moveAside(movedTo, moveError)) return fail(moveError);
        logWarning("store: %s is damaged (%s); moved it to %s and started a fresh store", impl.dbPath.c_str(),
                   reason.c_str(), movedTo.c_str());
        result = impl.openDatabase(reason);
    }
    if (result != Impl::OpenResult::Ok) return fail("cannot open the store " + impl.dbPath + ": " + reason);

    gStore = std::move(store);
    return true;
}

void KeyValueStore::close() {
    if (gStore) gStore->flush();
    gStore.reset();
}

std::string KeyValueStore::defaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "shootpop").string();
    std::string home = homeDirectory();
    if (home.empty()) return {};
    return (fs::path(home) / ".local/share/shootpop").string();
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    Stored v;
    if (!impl_->lookup(key, v)) return defaultValue;
    switch (v.storageClass) {
    case SQLITE_INTEGER:
        return v.i != 0;
    case SQLITE_FLOAT:
        return std::isnan(v.d) ? defaultValue : v.d != 0.0;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        double d = 0.0;
        return textToDouble(v.s, d) && !std::isnan(d) ? d != 0.0 : defaultValue;
    }
    default:
        return defaultValue;
    }
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    Stored v;
    if (!impl_->lookup(key, v)) return defaultValue;
    switch (v.storageClass) {
    case SQLITE_INTEGER:
        return clampToInt(static_cast<long long>(v.i));
    case SQLITE_FLOAT:
        return std::isnan(v.d) ? defaultValue : clampToInt(v.d);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        long long i = 0;
        if (parseInt64(v.s, i)) return clampToInt(i);
        double d = 0.0;
        return textToDouble(v.s, d) && !std::isnan(d) ? clampToInt(d) : defaultValue;
    }
    default:
        return defaultValue;
    }
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    Stored v;
    if (!impl_->lookup(key, v)) return defaultValue;
    switch (v.storageClass) {
    case SQLITE_INTEGER:
        return static_cast<float>(v.i);
    case SQLITE_FLOAT:
        return toFloat(v.d);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        double d = 0.0;
        return textToDouble(v.s, d) ? toFloat(d) : defaultValue;
    }
    default:
        return defaultValue;
    }
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    Stored v;
    if (!impl_->lookup(key, v)) return defaultValue;
    switch (v.storageClass) {
    case SQLITE_INTEGER:
        return static_cast<double>(v.i);
    case SQLITE_FLOAT:
        return v.d;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        double d = 0.0;
        return textToDouble(v.s, d) ? d : defaultValue;
    }
    default:
        return defaultValue;
    }
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Stored v;
    if (!impl_->lookup(key, v)) return defaultValue;
    switch (v.storageClass) {
    case SQLITE_INTEGER:
        if (v.type == kBool) return v.i != 0 ? "true" : "false";
        return std::to_string(static_cast<long long>(v.i));
    case SQLITE_FLOAT:
        // Shortest text that reads back to the same value, at the precision it was stored with.
        return v.type == kFloat ? shortestText(toFloat(v.d)) : shortestText(v.d);
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return v.s;
    default:
        return defaultValue;
    }
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    impl_->store(key, kBool, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value ? 1 : 0); });
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    impl_->store(key, kInt, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    impl_->store(key, kFloat,
                 [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    impl_->store(key, kDouble, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    impl_->store(key, kString, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool KeyValueStore::hasKey(const std::string& key) {
    Stored v;
    return impl_->lookup(key, v);
}

void KeyValueStore::flush() {
    impl_->commit();
}

const std::string& KeyValueStore::getDataDir() const {
    return impl_->dataDir;
}

} // namespace eng
