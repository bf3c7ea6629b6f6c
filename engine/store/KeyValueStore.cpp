// The player's store on SQLite: one table, one open write transaction between flushes, one process per
// data folder. See docs/storage.md for where it lives and what a flush guarantees.
#include "store/KeyValueStore.h"

#include "app/AppInfo.h"
#include "base/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <map>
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
// How long stores opened from now on wait for another program's lock (setBusyTimeout).
int gBusyTimeoutMs = KeyValueStore::kDefaultBusyTimeoutMs;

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

// Text in double quotes with backslash escapes, so a key or a text value reads back from a log line.
std::string quotedText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// `"key"=value, ...` for the debug lines around a commit; values as SQLite holds them (integers, reals
// in round-trip form, quoted text, null).
std::string describeChanges(const std::map<std::string, Stored>& changes) {
    std::string out;
    for (const auto& [key, v] : changes) {
        if (!out.empty()) out += ", ";
        out += quotedText(key) + "=";
        switch (v.storageClass) {
        case SQLITE_INTEGER:
            out += std::to_string(static_cast<long long>(v.i));
            break;
        case SQLITE_FLOAT:
            out += shortestText(v.d);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            out += quotedText(v.s);
            break;
        default:
            out += "null";
            break;
        }
    }
    return out;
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
    int busyTimeoutMs = kDefaultBusyTimeoutMs;

    // Everything written since the last commit that worked, as the getters should read it back. The
    // open transaction normally holds the same; when it does not (a write failed, SQLite rolled the
    // transaction back, a commit failed) `replay` is set and the next flush writes all of it again.
    std::map<std::string, Stored> pending;
    bool replay = false;
    // Saving fails: set at the first failed flush (or failed read), cleared when a flush saves all.
    bool failing = false;
    // A read failed: nothing more is written to the file in this run, whatever the game writes.
    bool readBroken = false;
    // The failed read said the file is damaged: it is moved aside when the store closes.
    bool damageSeen = false;
    std::string damageReason;
    // The write-ahead log was asked for while another program held the file; asked again later.
    bool walWanted = false;
    // Why the last commit failed, for the message at close.
    std::string failReason;
    SaveStateHandler saveStateHandler;
    bool finished = false;

    enum class OpenResult { Ok, Damaged, Failed };
    enum class Read { Found, Missing, Failed };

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

    // Runs `sql` without logging; the result code (extended) for the caller to judge.
    int execQuietly(const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db);
    }

    // Runs a pragma that answers one row and returns its text ("" with `rc` set when it failed).
    std::string pragmaText(const char* sql, int& rc) {
        sqlite3_stmt* stmt = nullptr;
        std::string text;
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(stmt, 0);
                text = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            } else {
                rc = sqlite3_extended_errcode(db);
            }
        }
        sqlite3_finalize(stmt);
        return text;
    }

    // Opens the database file and proves it usable: it reads, passes integrity_check, holds our table
    // and can be written. `reason` explains a Damaged or Failed result.
    OpenResult openDatabase(std::string& reason) {
        int rc = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            reason = lastError();
            return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        // A backup tool or an indexer reading the file holds a lock for a moment; wait for it rather
        // than fail at the first try.
        sqlite3_busy_timeout(db, busyTimeoutMs);

        // integrity_check reads every page and also compares each index with its table: damage in the
        // key index (which quick_check does not see) would make reads fail and writes add duplicates.
        std::string verdict = pragmaText("PRAGMA integrity_check", rc);
        if (rc != SQLITE_OK) {
            reason = lastError();
            return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
        if (verdict != "ok") {
            reason = "integrity_check: " + verdict;
            return OpenResult::Damaged;
        }
        // SQLite writes whole pages, so a file whose length is not a multiple of its page size was cut
        // short. integrity_check cannot always tell: a short read comes back padded with zeros, and a
        // cut through the text of a value still reads as a well-formed (wrong) value.
        const std::string pageSize = pragmaText("PRAGMA page_size", rc);
        std::error_code sizeError;
        const std::uintmax_t fileSize = std::filesystem::file_size(dbPath, sizeError);
        const long page = rc == SQLITE_OK ? std::strtol(pageSize.c_str(), nullptr, 10) : 0;
        if (!sizeError && page > 0 && fileSize % std::uintmax_t(page) != 0) {
            reason = "integrity_check: the file is " + std::to_string(fileSize) +
                     " bytes, not whole pages of " + pageSize;
            return OpenResult::Damaged;
        }
        // Checked before anything below writes to the file, so a foreign file is moved aside untouched.
        bool tableExists = false;
        if (!kvTableFits(tableExists, reason)) return OpenResult::Damaged;

        // WAL with synchronous=FULL: a commit is appended to the write-ahead log and fsynced before COMMIT
        // returns, so it survives a killed process and a power cut alike. Readers never block a commit
        // in WAL mode, which is why it matters when other programs look at the file.
        std::string journal = pragmaText("PRAGMA journal_mode=WAL", rc);
        const int primary = rc & 0xff;
        if (journal != "wal" && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)) {
            // Busy is not "unavailable": another program holds a read transaction, and the switch
            // needs the file to itself. Keep the journal the file has and switch after a later commit.
            logWarning("store: another program is using %s; the write-ahead log is switched on once it "
                       "lets go",
                       dbPath.c_str());
            walWanted = true;
        } else if (journal != "wal") {
            // Some file systems cannot share memory maps; the rollback journal is just as durable at FULL.
            logWarning("store: write-ahead log unavailable in %s, using the rollback journal",
                       dataDir.c_str());
            if (!exec("PRAGMA journal_mode=DELETE")) {
                reason = lastError();
                return OpenResult::Failed;
            }
        }
        if (!exec("PRAGMA synchronous=FULL")) {
            reason = lastError();
            return OpenResult::Failed;
        }
        OpenResult writable = proveWritable(!tableExists, reason);
        if (writable != OpenResult::Ok) return writable;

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

    // The write test: inside one transaction, create the table when it is new and write a row that is
    // taken back at once. A file SQLite could only open for reading (no write permission) fails here
    // rather than at every flush of the game. The test row never reaches the file.
    OpenResult proveWritable(bool createTable, std::string& reason) {
        auto failWith = [&](int rc) {
            const int primary = rc & 0xff;
            reason = (primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? "another program holds it locked ("
                                                                         : "it cannot be written (") +
                     lastError() + ")";
            if (sqlite3_get_autocommit(db) == 0) execQuietly("ROLLBACK");
            return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        };
        int rc = execQuietly("BEGIN IMMEDIATE");
        if ((rc & 0xff) == SQLITE_BUSY && !createTable) {
            // Another program is writing right now: nothing says this file cannot be written, and the
            // flushes will wait for it or keep the changes until it is done.
            logWarning("store: another program is writing to %s; saving waits for it", dbPath.c_str());
            return OpenResult::Ok;
        }
        if (rc != SQLITE_OK) return failWith(rc);
        if (createTable) {
            rc = execQuietly("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER, value)");
            if (rc != SQLITE_OK) return failWith(rc);
        }
        rc = execQuietly("SAVEPOINT write_test");
        if (rc == SQLITE_OK)
            rc = execQuietly("INSERT OR REPLACE INTO kv(key, type, value) VALUES('store write test', 0, 0)");
        if (rc != SQLITE_OK) return failWith(rc);
        rc = execQuietly("ROLLBACK TO write_test");
        if (rc == SQLITE_OK) rc = execQuietly("RELEASE write_test");
        if (rc == SQLITE_OK) rc = execQuietly(createTable ? "COMMIT" : "ROLLBACK");
        if (rc != SQLITE_OK) return failWith(rc);
        return OpenResult::Ok;
    }

    // True when there is no kv table yet or it has our three columns. A database whose kv table is
    // laid out otherwise is someone else's file, not a store we can use.
    bool kvTableFits(bool& exists, std::string& reason) {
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
        exists = columns > 0;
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

    Read lookup(const std::string& key, Stored& out) {
        // Changes not yet saved are what the game wrote last, whether or not the file has them.
        auto unsaved = pending.find(key);
        if (unsaved != pending.end()) {
            out = unsaved->second;
            return Read::Found;
        }
        if (!getStmt) return Read::Missing;
        sqlite3_reset(getStmt);
        sqlite3_bind_text(getStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(getStmt);
        Read result = Read::Missing;
        if (rc == SQLITE_ROW) {
            result = Read::Found;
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
            result = Read::Failed;
            readFailed(sqlite3_extended_errcode(db));
        }
        sqlite3_reset(getStmt);
        sqlite3_clear_bindings(getStmt);
        return result;
    }

    // A read that fails leaves the caller with its default, which must never be saved over the value
    // it stands for: from now on nothing reaches the file. A damaged file is moved aside at close.
    void readFailed(int rc) {
        if (isDamageCode(rc) && !damageSeen) {
            damageSeen = true;
            damageReason = lastError();
        }
        if (readBroken) return;
        readBroken = true;
        if (db && sqlite3_get_autocommit(db) == 0) execQuietly("ROLLBACK");
        replay = true;
        logError("store: %s could not be read; nothing more is saved to it in this run, so what it holds "
                 "is not overwritten%s",
                 dbPath.c_str(),
                 damageSeen ? " (it is damaged and is moved aside when the game closes)" : "");
        startFailing();
    }

    // Binds one value as `setStmt`'s ?3, in the storage class the getters expect back.
    static void bindValue(sqlite3_stmt* stmt, const Stored& v) {
        switch (v.storageClass) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(stmt, 3, v.i);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(stmt, 3, v.d);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(stmt, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(stmt, 3);
            break;
        }
    }

    // Writes one row into the open transaction; the result code.
    int writeRow(const std::string& key, const Stored& v) {
        sqlite3_reset(setStmt);
        sqlite3_bind_text(setStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(setStmt, 2, v.type);
        bindValue(setStmt, v);
        int rc = sqlite3_step(setStmt);
        rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
        sqlite3_reset(setStmt);
        sqlite3_clear_bindings(setStmt);
        return rc;
    }

    // Remembers the value and writes it inside the open transaction (unless saving is failing, when the
    // next flush writes every remembered value at once).
    void store(const std::string& key, Stored value) {
        if (!setStmt) return;
        // A transaction that ended on its own (SQLite rolls back after some errors) lost what we wrote.
        if (!pending.empty() && sqlite3_get_autocommit(db)) replay = true;
        pending[key] = std::move(value);
        if (failing || readBroken) {
            replay = true;
            return;
        }
        if (sqlite3_get_autocommit(db) && !exec("BEGIN")) {
            replay = true;
            return;
        }
        if (writeRow(key, pending[key]) != SQLITE_OK) {
            logError("store: writing \"%s\" failed: %s", key.c_str(), lastError().c_str());
            replay = true;
        }
    }

    // Commits what is pending; true when everything written so far is in the file.
    bool commit() {
        if (!db) return pending.empty();
        if (readBroken) return false;
        if (pending.empty()) {
            // Nothing of ours is open; an empty transaction has nothing to lose.
            if (!sqlite3_get_autocommit(db)) execQuietly("COMMIT");
            return true;
        }
        int rc = SQLITE_OK;
        if (replay || sqlite3_get_autocommit(db)) {
            if (sqlite3_get_autocommit(db)) rc = execQuietly("BEGIN");
            for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it)
                rc = writeRow(it->first, it->second);
        }
        // The changes are named before and after the commit (debug lines, shown with --verbose): what
        // follows "committed" is in the file for good, and a crash between the two lines leaves either
        // all of them or none. The crash trials (scripts/kill-trials) check exactly that.
        const bool announce = getLogLevel() <= LogLevel::Debug;
        const std::string changes = announce ? describeChanges(pending) : std::string();
        if (rc == SQLITE_OK && announce) logDebug("store: committing %s", changes.c_str());
        if (rc == SQLITE_OK) rc = execQuietly("COMMIT");
        if (rc != SQLITE_OK) {
            commitFailed(rc);
            return false;
        }
        if (announce) logDebug("store: committed %s", changes.c_str());
        const size_t saved = pending.size();
        pending.clear();
        replay = false;
        if (failing) {
            failing = false;
            sqlite3_busy_timeout(db, busyTimeoutMs);
            logInfo("store: saving to %s works again; %zu changes kept in memory are saved", dbPath.c_str(),
                    saved);
            if (saveStateHandler) saveStateHandler(false);
        }
        if (walWanted) switchToWal();
        return true;
    }

    // The commit failed: take the transaction back (the changes stay in `pending`) and try again at the
    // next flush.
    void commitFailed(int rc) {
        const std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        failReason = why;
        if (!sqlite3_get_autocommit(db)) execQuietly("ROLLBACK");
        replay = true;
        if (failing) {
            logDebug("store: flush of %s failed again (%s); %zu changes still kept in memory", dbPath.c_str(),
                     why.c_str(), pending.size());
            return;
        }
        logError("store: \"COMMIT\" failed: %s", why.c_str());
        logError("store: flush of %s failed, recent changes are not saved", dbPath.c_str());
        logInfo("store: the %zu changes are kept in memory and saved by the next flush that works",
                pending.size());
        startFailing();
    }

    // Enters the failing state once: later flushes try without waiting for locks, so a file another
    // program holds for minutes does not freeze the game at every save.
    void startFailing() {
        if (failing) return;
        failing = true;
        if (db) sqlite3_busy_timeout(db, 0);
        if (saveStateHandler) saveStateHandler(true);
    }

    // Switches to the write-ahead log that another program's lock kept off at open.
    void switchToWal() {
        sqlite3_busy_timeout(db, 0);
        int rc = SQLITE_OK;
        const std::string journal = pragmaText("PRAGMA journal_mode=WAL", rc);
        sqlite3_busy_timeout(db, failing ? 0 : busyTimeoutMs);
        const int primary = rc & 0xff;
        if (journal == "wal") {
            walWanted = false;
            logInfo("store: %s now uses the write-ahead log", dbPath.c_str());
        } else if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
            walWanted = false;
            logWarning("store: write-ahead log unavailable in %s, using the rollback journal",
                       dataDir.c_str());
        }
    }

    // The last flush before closing, waiting for locks as long as at open. True when nothing is lost.
    bool finish() {
        if (finished) return true;
        finished = true;
        saveStateHandler = nullptr;
        if (db) sqlite3_busy_timeout(db, busyTimeoutMs);
        const size_t unsaved = pending.size();
        // A store that stopped saving after a failed read loses nothing when nothing was written since.
        const bool saved = commit() || unsaved == 0;
        if (!saved && unsaved > 0) {
            logError("store: %zu changes could not be saved to %s before closing: %s", unsaved,
                     dbPath.c_str(), readBroken ? "the file could not be read" : failReason.c_str());
        }
        pending.clear();
        if (damageSeen) {
            // The damaged file must not be written again: no checkpoint, the log file goes with it.
            if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            closeDatabase();
            std::string movedTo, moveError;
            if (moveAside(movedTo, moveError)) {
                logWarning("store: %s is damaged (%s); moved it to %s, the next start begins a fresh store",
                           dbPath.c_str(), damageReason.c_str(), movedTo.c_str());
            } else {
                logError("store: %s", moveError.c_str());
            }
        }
        closeDatabase();
        return saved;
    }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() {
    if (impl_) impl_->finish();
}

KeyValueStore* KeyValueStore::getInstance() {
    return gStore.get();
}

void KeyValueStore::setBusyTimeout(int milliseconds) {
    gBusyTimeoutMs = milliseconds > 0 ? milliseconds : kDefaultBusyTimeoutMs;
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
    impl.dbPath = fileIn(dataDir);
    impl.busyTimeoutMs = gBusyTimeoutMs;

    std::string lockPath = (fs::path(dataDir) / kLockFile).string();
    impl.lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (impl.lockFd < 0) return fail("cannot create " + lockPath + ": " + std::strerror(errno));
    if (flock(impl.lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return fail("another " + getAppInfo().name + " is already using " + dataDir);
        return fail("cannot lock " + lockPath + ": " + std::strerror(errno));
    }

    std::string reason;
    Impl::OpenResult result = impl.openDatabase(reason);
    if (result == Impl::OpenResult::Damaged) {
        impl.closeDatabase();
        impl.walWanted = false;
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

bool KeyValueStore::close() {
    if (!gStore) return true;
    const bool saved = gStore->impl_->finish();
    gStore.reset();
    return saved;
}

std::string KeyValueStore::fileIn(const std::string& dataDir) {
    return (fs::path(dataDir) / kStoreFile).string();
}

std::string KeyValueStore::defaultDataDir() {
    // Without a folder name of its own the program would share the data home itself: no default then.
    const std::string& folder = getAppInfo().dataFolderName;
    if (folder.empty()) return {};
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / folder).string();
    std::string home = homeDirectory();
    if (home.empty()) return {};
    return (fs::path(home) / ".local/share" / folder).string();
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    Stored v;
    if (impl_->lookup(key, v) != Impl::Read::Found) return defaultValue;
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
    if (impl_->lookup(key, v) != Impl::Read::Found) return defaultValue;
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
    if (impl_->lookup(key, v) != Impl::Read::Found) return defaultValue;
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
    if (impl_->lookup(key, v) != Impl::Read::Found) return defaultValue;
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
    if (impl_->lookup(key, v) != Impl::Read::Found) return defaultValue;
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
    Stored v;
    v.type = kBool;
    v.storageClass = SQLITE_INTEGER;
    v.i = value ? 1 : 0;
    impl_->store(key, std::move(v));
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    Stored v;
    v.type = kInt;
    v.storageClass = SQLITE_INTEGER;
    v.i = value;
    impl_->store(key, std::move(v));
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    Stored v;
    v.type = kFloat;
    // SQLite keeps a NaN as NULL; the value held in memory reads back the same way.
    v.storageClass = std::isnan(value) ? SQLITE_NULL : SQLITE_FLOAT;
    v.d = static_cast<double>(value);
    impl_->store(key, std::move(v));
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    Stored v;
    v.type = kDouble;
    v.storageClass = std::isnan(value) ? SQLITE_NULL : SQLITE_FLOAT;
    v.d = value;
    impl_->store(key, std::move(v));
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    Stored v;
    v.type = kString;
    v.storageClass = SQLITE_TEXT;
    v.s = value;
    impl_->store(key, std::move(v));
}

bool KeyValueStore::hasKey(const std::string& key) {
    Stored v;
    return impl_->lookup(key, v) == Impl::Read::Found;
}

bool KeyValueStore::flush() {
    return impl_->commit();
}

bool KeyValueStore::isSaveFailing() const {
    return impl_->failing;
}

void KeyValueStore::setSaveStateHandler(SaveStateHandler handler) {
    impl_->saveStateHandler = std::move(handler);
}

const std::string& KeyValueStore::getDataDir() const {
    return impl_->dataDir;
}

} // namespace eng
