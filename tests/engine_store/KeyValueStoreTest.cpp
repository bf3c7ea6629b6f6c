// The player's store: values survive restarts and kills after a flush, damaged files are moved aside,
// one process per data folder, and a file that other programs hold or that cannot be written loses
// nothing without saying so.
#include "store/KeyValueStore.h"
#include "../support/LogCapture.h"
#include "../support/TempDir.h"
#include "app/AppInfo.h"
#include "base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using eng::KeyValueStore;

namespace {

// Runs the store against real SQLite files in a temporary folder: open, write, flush or close,
// reopen, then read back what reached the disk. The open store is one instance per process, so
// opening or closing ends the use of earlier pointers, and tests fetch a new one each time. Rivals
// for the file are played by a second SQLite connection in the same process or by a forked child
// that reports through pipes. Log capture and the save state handler show what the store told the
// outside. The data folder test at the end opens no store and only changes environment variables
// and the program's info.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test builds paths on an empty
    // root. The data folder is only named, not created, which leaves its creation to open().
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        root = tmp_.path();
        dir = (root / "data").string();
        eng::resetLogWarningOnce();
    }
    // The instance and the busy timeout are static and would leak into the next test, also when an
    // assertion ended this one early. Closing here comes before the fixture's members, and with
    // them the temporary folder, are destroyed.
    void TearDown() override {
        KeyValueStore::close();
        KeyValueStore::setBusyTimeout(0);
    }

    // Opens the store in `where`, failing the test (and returning null) when it does not open.
    static KeyValueStore* openAt(const std::string& where) {
        std::string error;
        if (!KeyValueStore::open(where, &error)) {
            ADD_FAILURE() << "open(" << where << ") failed: " << error;
            return nullptr;
        }
        return KeyValueStore::getInstance();
    }

    std::vector<fs::path> damagedFiles(const std::string& where) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(where)) {
            std::string name = entry.path().filename().string();
            // rfind with position 0 is a prefix test. A moved store may have -wal and -shm
            // companions; leaving them out makes one damaged store count as one. The folder must
            // exist, or the iterator throws.
            if (name.rfind("store.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    testsupport::TempDir tmp_{"store"};
    fs::path root;
    std::string dir;
};

// Reads bytes unchanged, zeros included. A file that cannot be opened gives an empty string, so
// callers that need contents check the size themselves.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream is destroyed at the end of this statement, so the file is closed before
    // the caller goes on. Existing contents are replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A second connection to a store file, as another program (a backup tool, `sqlite3`) would hold it.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) {
        // SQLite creates a missing file but not missing folders.
        fs::create_directories(file.parent_path());
        if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    }
    // Closing also rolls back a transaction left open. Copying is forbidden because two owners
    // would close the same handle twice.
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    // Runs statements, failing the test when they fail.
    void exec(const char* sql) {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) ADD_FAILURE() << sql << ": " << msg;
        // SQLite allocates the message, so it must be freed by SQLite's own function; null, as
        // after a success, is allowed.
        sqlite3_free(msg);
    }
    // The first column of the first row of a query ("" when there is none).
    std::string text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            // The text belongs to the statement and dies with it, so it is copied before the
            // finalize below. An SQL NULL arrives as a null pointer and becomes an empty string.
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        // Finalizing on every path ends the read, so the query leaves no lock behind, and lets the
        // destructor close the connection.
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Writes a store the size of a played game's: a hundred encoded values and the switches.
void seedLikeAGame(KeyValueStore& store) {
    // Levels 0 to 30 give 31 * 3 = 93 keys, and the four below make 97. The flush in each round
    // spreads them over many commits instead of one.
    for (int level = 0; level <= 30; ++level) {
        store.setStringForKey("LEVEL_SCORE_" + std::to_string(level), "MA==");
        store.setStringForKey("LEVEL_STAR_" + std::to_string(level), "MA==");
        store.setStringForKey("LEVEL_HIGH_SCORE_" + std::to_string(level), "MA==");
        store.flush();
    }
    store.setStringForKey("USER_GOLD", "OTk5");
    store.setStringForKey("UNLOCK_LEVEL", "MTI=");
    store.setBoolForKey("TheGameIsInited", true);
    store.setBoolForKey("SOUND_ON", true);
    store.flush();
}

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    const std::string nested = (root / "a/b/c").string(); // parents are created
    // Quotes and a semicolon would break or change a statement that had the key pasted into its
    // text, so this passes only if the key is handled as data.
    const std::string sqlKey = "it's \"LEVEL_STAR_1\"; DROP TABLE kv; --";
    // The length is given because a C string would end at the zero byte: 4 characters, the zero
    // and 4 more make 9.
    const std::string bytes("MTIw\0tail", 9);
    KeyValueStore* store = openAt(nested);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getDataDir(), nested);
    store->setBoolForKey("TheGameIsInited", true);
    store->setIntegerForKey("GAME_RESURRECTION", -7);
    store->setFloatForKey("SOUND_VOLUME_PERCENT", 50.25f);
    store->setDoubleForKey("ratio", 0.1);
    store->setStringForKey(sqlKey, bytes);
    store->setIntegerForKey("USER_GOLD", 1);
    store->setStringForKey("USER_GOLD", "MTIw"); // a later write replaces value and type

    // The same process reads its writes before any flush.
    EXPECT_EQ(store->getIntegerForKey("GAME_RESURRECTION"), -7);
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "MTIw");

    // close() flushes: nothing was flushed by hand.
    KeyValueStore::close();
    EXPECT_EQ(KeyValueStore::getInstance(), nullptr);
    EXPECT_TRUE(fs::is_regular_file(fs::path(nested) / "store.sqlite"));

    store = openAt(nested);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->getBoolForKey("TheGameIsInited"));
    EXPECT_EQ(store->getIntegerForKey("GAME_RESURRECTION"), -7);
    // 50.25 has an exact binary form, and 0.1 below is compared with the same double that was
    // written, so plain equality is right and rounding on the way through the file would show.
    EXPECT_EQ(store->getFloatForKey("SOUND_VOLUME_PERCENT"), 50.25f);
    EXPECT_EQ(store->getDoubleForKey("ratio"), 0.1);
    EXPECT_EQ(store->getStringForKey(sqlKey), bytes);
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "MTIw");
    EXPECT_TRUE(store->hasKey(sqlKey));
    EXPECT_TRUE(store->hasKey("TheGameIsInited"));
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefaults) {
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->hasKey("MUSIC_ON"));
    EXPECT_TRUE(store->getBoolForKey("MUSIC_ON", true));
    // The read above passed true as its default; getting false now shows that a default is only
    // returned, not stored. The integer and string pairs below check the same.
    EXPECT_FALSE(store->getBoolForKey("MUSIC_ON"));
    EXPECT_EQ(store->getIntegerForKey("HAVE_RATE_LEVEL", 5), 5);
    EXPECT_EQ(store->getIntegerForKey("HAVE_RATE_LEVEL"), 0);
    EXPECT_EQ(store->getFloatForKey("MUSIC_VOLUME_PERCENT", 50.f), 50.f);
    EXPECT_EQ(store->getDoubleForKey("x", -2.5), -2.5);
    EXPECT_EQ(store->getStringForKey("UNLOCK_LEVEL", "1"), "1");
    EXPECT_EQ(store->getStringForKey("UNLOCK_LEVEL"), "");
}

TEST_F(KeyValueStoreTest, ValuesOfAnotherTypeConvert) {
    struct Case {
        const char* what;
        std::function<void(KeyValueStore&, const std::string&)> write;
        // Expected reads with the defaults true, -1, -1.f, -1.0 and "default".
        bool b;
        int i;
        float f;
        double d;
        std::string s;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Fractions are cut toward zero, so -3.75 reads as -3, and 1e300 is held at INT_MAX and
    // infinity. A float prints in its own short form, "0.1", although widened to double it is
    // slightly more. Text must be a number as a whole: "12abc" does not read as 12 but falls back
    // to the numeric defaults.
    const std::vector<Case> cases = {
        {"bool", [](KeyValueStore& s, const std::string& k) { s.setBoolForKey(k, true); }, true, 1, 1.f, 1.0,
         "true"},
        {"int 0", [](KeyValueStore& s, const std::string& k) { s.setIntegerForKey(k, 0); }, false, 0, 0.f,
         0.0, "0"},
        {"int", [](KeyValueStore& s, const std::string& k) { s.setIntegerForKey(k, 42); }, true, 42, 42.f,
         42.0, "42"},
        {"float", [](KeyValueStore& s, const std::string& k) { s.setFloatForKey(k, 0.1f); }, true, 0, 0.1f,
         static_cast<double>(0.1f), "0.1"},
        {"double", [](KeyValueStore& s, const std::string& k) { s.setDoubleForKey(k, -3.75); }, true, -3,
         -3.75f, -3.75, "-3.75"},
        {"huge double", [](KeyValueStore& s, const std::string& k) { s.setDoubleForKey(k, 1e300); }, true,
         INT_MAX, inf, 1e300, "1e+300"},
        {"numeric text", [](KeyValueStore& s, const std::string& k) { s.setStringForKey(k, "17"); }, true, 17,
         17.f, 17.0, "17"},
        {"fraction text", [](KeyValueStore& s, const std::string& k) { s.setStringForKey(k, "2.5"); }, true,
         2, 2.5f, 2.5, "2.5"},
        {"text \"false\"", [](KeyValueStore& s, const std::string& k) { s.setStringForKey(k, "false"); },
         false, 0, 0.f, 0.0, "false"},
        {"Base64 text", [](KeyValueStore& s, const std::string& k) { s.setStringForKey(k, "MTIw"); }, true,
         -1, -1.f, -1.0, "MTIw"},
        {"number with junk", [](KeyValueStore& s, const std::string& k) { s.setStringForKey(k, "12abc"); },
         true, -1, -1.f, -1.0, "12abc"},
    };
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    // The description doubles as the key, so descriptions must differ. All values are written
    // before the first is read, which keeps every type in the store at once.
    for (const Case& c : cases) c.write(*store, c.what);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The defaults make a fallback visible: -1 is expected only where text is not a number.
        // With true as the default, a false result must come from the stored value.
        EXPECT_EQ(store->getBoolForKey(c.what, true), c.b);
        EXPECT_EQ(store->getIntegerForKey(c.what, -1), c.i);
        EXPECT_EQ(store->getFloatForKey(c.what, -1.f), c.f);
        EXPECT_EQ(store->getDoubleForKey(c.what, -1.0), c.d);
        EXPECT_EQ(store->getStringForKey(c.what, "default"), c.s);
    }
}

TEST_F(KeyValueStoreTest, FlushedWritesSurviveAKilledProcess) {
    // The child writes one byte into this pipe once its flush is done, so the kill cannot come too
    // early.
    int marker[2];
    ASSERT_EQ(pipe(marker), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(marker[0]);
        std::string error;
        // The child must not return into gtest, so failures leave through _exit, with a code that
        // tells the parent which step failed.
        if (!KeyValueStore::open(dir, &error)) _exit(3);
        KeyValueStore* store = KeyValueStore::getInstance();
        store->setStringForKey("USER_GOLD", "MTIw");
        store->setBoolForKey("SOUND_ON", false);
        store->flush();
        store->setIntegerForKey("CarIndex", 4); // never flushed
        char flushed = 'F';
        if (write(marker[1], &flushed, 1) != 1) _exit(4);
        // Waiting here keeps the store open, so the kill hits a process that never closed it.
        for (;;) pause();
    }
    ::close(marker[1]);
    char got = 0;
    // Blocks until the child reports or dies. The parent has closed its own writing end, so a
    // child that died early gives end of file and n is 0 instead of a wait without end.
    ssize_t n = read(marker[0], &got, 1);
    ::close(marker[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Collecting the child makes sure it is gone, and its locks with it, before the store is
    // opened here. The result of the read is asserted only afterwards, so a failure leaves no
    // child behind.
    waitpid(child, &status, 0);
    ASSERT_EQ(n, 1) << "the child did not reach its flush (exit status " << WEXITSTATUS(status) << ")";
    ASSERT_TRUE(WIFSIGNALED(status));

    testsupport::LogCapture log;
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "MTIw");
    EXPECT_FALSE(store->getBoolForKey("SOUND_ON", true));
    // The write after the flush sat in an open transaction, which the kill rolled back whole.
    EXPECT_FALSE(store->hasKey("CarIndex"));
    const std::vector<std::string> warnings = log.atLeast(eng::LogLevel::Warning);
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(damagedFiles(dir).empty());
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        // Gets the path of the store file and must leave a spoiled file there with no connection
        // open. The lambdas return nothing, as fatal gtest assertions require.
        std::function<void(const fs::path& dbFile)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& db) {
             std::string junk;
             // The formula gives the same bytes in each run, 11, 48, 85 and so on, which do not
             // match the header of an SQLite file.
             for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 37 + 11) & 0xff);
             writeFile(db, junk);
         }},
        {"broken table page",
         [](const fs::path& db) {
             KeyValueStore* store = openAt(db.parent_path().string());
             ASSERT_NE(store, nullptr);
             for (int i = 0; i < 50; ++i) store->setIntegerForKey("LEVEL_SCORE_" + std::to_string(i), i);
             // Closing first brings the data into the main file, so the bytes changed below are
             // the ones the next open reads.
             KeyValueStore::close();
             // Page 2 holds the kv table; scribble over it, keeping the file header intact.
             std::string bytes = readFile(db);
             ASSERT_GE(bytes.size(), 8192u);
             // With pages of 4096 bytes, page 1 covers bytes 0 to 4095 and page 2 covers 4096 to
             // 8191; the size check above makes sure that page 2 exists.
             for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xa5);
             writeFile(db, bytes);
         }},
        {"one byte cut off the end",
         [](const fs::path& db) {
             KeyValueStore* store = openAt(db.parent_path().string());
             ASSERT_NE(store, nullptr);
             seedLikeAGame(*store);
             KeyValueStore::close();
             fs::resize_file(db, fs::file_size(db) - 1);
             // The cut spoils the key index only, which quick_check does not compare with the table.
             OtherConnection check(db);
             // These two checks prove the premise of the case: a store that ran only the quick
             // check at open would accept this file. The connection closes when the lambda ends.
             ASSERT_EQ(check.text("PRAGMA quick_check"), "ok");
             ASSERT_NE(check.text("PRAGMA integrity_check"), "ok");
         }},
        {"someone else's kv table",
         [](const fs::path& db) {
             fs::create_directories(db.parent_path());
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open(db.string().c_str(), &other), SQLITE_OK);
             // This is a sound database with a table of the right name but other columns, so the
             // store has to look at the layout as well as at the file's health.
             ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE kv(a, b)", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder named after it, so files moved aside in one are not counted in
        // another.
        const fs::path where = root / c.what;
        const fs::path db = where / "store.sqlite";
        c.damage(db);
        // Taken after the damage and before the open, so the comparison below shows whether the
        // store wrote to the file before moving it.
        const std::string original = readFile(db);

        // Capture starts after the damage step, which may itself open a store, so the warning
        // count covers only the opens below.
        testsupport::LogCapture log;
        KeyValueStore* store = openAt(where.string());
        ASSERT_NE(store, nullptr);
        std::vector<fs::path> moved = damagedFiles(where.string());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(readFile(moved[0]) == original) << "the damaged file changed before it was moved aside";
        const std::vector<std::string> warnings = log.atLeast(eng::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(moved[0].filename().string()), std::string::npos) << warnings[0];

        EXPECT_FALSE(store->hasKey("LEVEL_SCORE_3"));
        store->setIntegerForKey("UNLOCK_LEVEL", 9);
        KeyValueStore::close();
        // The second open must find the fresh store sound: the value is there, and the counts of
        // moved files and warnings stay at one.
        store = openAt(where.string());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getIntegerForKey("UNLOCK_LEVEL"), 9);
        EXPECT_EQ(damagedFiles(where.string()).size(), 1u);
        EXPECT_EQ(log.atLeast(eng::LogLevel::Warning).size(), 1u);
        KeyValueStore::close();
    }
}

TEST_F(KeyValueStoreTest, AReaderHoldingTheFileDelaysSavingButLosesNothing) {
    KeyValueStore::setBusyTimeout(50);
    const fs::path db = fs::path(dir) / "store.sqlite";
    // The file as `sqlite3` leaves it (rollback journal), and a program reading it all along.
    OtherConnection reader(db);
    reader.exec("CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value)");
    // BEGIN alone locks nothing. The SELECT takes the shared lock, and the open transaction keeps
    // it until COMMIT, so with a rollback journal no other connection can finish a commit.
    reader.exec("BEGIN; SELECT * FROM kv;");

    testsupport::LogCapture log;
    KeyValueStore* store = openAt(dir); // busy is not a reason to refuse the start
    ASSERT_NE(store, nullptr);
    std::vector<bool> told;
    // Collects each call in order, so the comparisons below check both the values and that
    // repeated failures do not call again.
    store->setSaveStateHandler([&told](bool failing) { told.push_back(failing); });
    for (const std::string& w : log.atLeast(eng::LogLevel::Warning))
        EXPECT_EQ(w.find("write-ahead log unavailable"), std::string::npos) << w;

    store->setStringForKey("USER_GOLD", "OTk5");
    store->setBoolForKey("TheGameIsInited", true);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->isSaveFailing());
    store->setIntegerForKey("SKILL_NUM_0", 3);
    store->setStringForKey("USER_GOLD", "MTAwMA==");
    EXPECT_FALSE(store->flush());
    // Told once, and the game still reads what it wrote.
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "MTAwMA==");
    EXPECT_EQ(store->getIntegerForKey("SKILL_NUM_0"), 3);
    EXPECT_TRUE(store->getBoolForKey("TheGameIsInited"));
    // The other connection sees only committed rows, so 0 proves that neither refused flush left a
    // part behind.
    EXPECT_EQ(reader.text("SELECT count(*) FROM kv"), "0");

    reader.exec("COMMIT");
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->isSaveFailing());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // Four writes were held back, but USER_GOLD was written twice, so three rows arrive, with the
    // later gold value.
    EXPECT_EQ(reader.text("SELECT count(*) FROM kv"), "3");
    EXPECT_EQ(reader.text("SELECT value FROM kv WHERE key = 'USER_GOLD'"), "MTAwMA==");
    // The switch the reader kept off at open is made once it let go; readers never block a commit now.
    EXPECT_EQ(reader.text("PRAGMA journal_mode"), "wal");

    // A writer holding the file fails saving anew, and the player is told anew.
    reader.exec("BEGIN IMMEDIATE; INSERT INTO kv VALUES('other', 5, 'x');");
    store->setIntegerForKey("CarIndex", 2);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
    reader.exec("ROLLBACK");
    EXPECT_TRUE(store->flush());
    KeyValueStore::close();
    store = openAt(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "MTAwMA==");
    EXPECT_EQ(store->getIntegerForKey("CarIndex"), 2);
    EXPECT_FALSE(store->hasKey("other"));
}

TEST_F(KeyValueStoreTest, ChangesThatCannotBeSavedByCloseMakeCloseFail) {
    KeyValueStore::setBusyTimeout(50);
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    store->setIntegerForKey("CarIndex", 1);
    // Puts 1 safely in the file and leaves no transaction of the store's open, so the other
    // connection can take the write lock.
    ASSERT_TRUE(store->flush());
    OtherConnection writer(fs::path(dir) / "store.sqlite");
    writer.exec("BEGIN IMMEDIATE; INSERT INTO kv VALUES('other', 5, 'x');");
    store->setIntegerForKey("CarIndex", 2);
    // The change to 2 cannot be written and is given up with the instance; false is the caller's
    // only sign here. The reopened store therefore has 1.
    EXPECT_FALSE(KeyValueStore::close());
    writer.exec("ROLLBACK");
    store = openAt(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getIntegerForKey("CarIndex"), 1);
    EXPECT_TRUE(KeyValueStore::close()); // nothing unsaved
}

TEST_F(KeyValueStoreTest, AReadOnlyStoreFileIsRefusedAtOpenAndLeftAsItWas) {
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    store->setStringForKey("USER_GOLD", "OTk5");
    KeyValueStore::close();
    const fs::path db = fs::path(dir) / "store.sqlite";
    const std::string before = readFile(db);
    ASSERT_EQ(chmod(db.c_str(), 0444), 0);
    // Root may write any file, so the open is tried by an ordinary user: the folder and the lock file
    // are theirs to use, only the store file is read-only.
    ASSERT_EQ(chmod(root.c_str(), 0777), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    ASSERT_EQ(chmod((fs::path(dir) / "store.lock").c_str(), 0666), 0);

    int message[2];
    ASSERT_EQ(pipe(message), 0);
    // A child is used because giving up root's rights cannot be undone in the test process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(message[0]);
        // The group is changed first, since after setuid the process may no longer do it. Without
        // root no change is needed. Code 77 tells the parent to skip instead of fail.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        std::string error;
        const bool opened = KeyValueStore::open(dir, &error);
        // The child's memory is its own, so the message travels through the pipe and the result of
        // the open through the exit code. An empty message writes 0 bytes and does not count as an
        // error.
        if (write(message[1], error.data(), error.size()) < 0) _exit(4);
        KeyValueStore::close();
        _exit(opened ? 1 : 0);
    }
    ::close(message[1]);
    std::string error;
    char buf[512];
    // Reads in pieces until end of file, which comes only because the parent closed its own
    // writing end above.
    for (ssize_t n; (n = read(message[0], buf, sizeof buf)) > 0;) error.append(buf, size_t(n));
    ::close(message[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot take an ordinary user's rights here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a read-only store opened";
    EXPECT_NE(error.find("cannot open the store " + db.string()), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    EXPECT_TRUE(readFile(db) == before);
    EXPECT_TRUE(damagedFiles(dir).empty());
}

TEST_F(KeyValueStoreTest, AReadThatFailsStopsSavingAndTheDamagedFileIsMovedAsideAtClose) {
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    seedLikeAGame(*store);
    KeyValueStore::close(); // checkpointed: every page is in the file itself
    store = openAt(dir);
    ASSERT_NE(store, nullptr);
    std::vector<bool> told;
    store->setSaveStateHandler([&told](bool failing) { told.push_back(failing); });
    testsupport::LogCapture log;

    // The disk spoils the key index under the running game; another program's commit makes the store
    // read its pages from the file again.
    const fs::path db = fs::path(dir) / "store.sqlite";
    OtherConnection other(db);
    const int indexPage = std::stoi(other.text("SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
    const int pageSize = std::stoi(other.text("PRAGMA page_size"));
    {
        std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so page 3 with 4096 bytes a page would start at 2 * 4096 =
        // 8192. The block around the stream closes the file, so the damage is written before the
        // next statement runs.
        file.seekp(std::streamoff(indexPage - 1) * pageSize);
        file << std::string(size_t(pageSize), '\xa5');
    }
    other.exec("PRAGMA user_version = 1");

    // The lookup by key meets the spoiled index, and the caller gets its default. That alone would
    // look like a missing key, so the failing state checked next tells the two apart.
    EXPECT_EQ(store->getStringForKey("USER_GOLD", "default"), "default");
    EXPECT_TRUE(store->isSaveFailing());
    EXPECT_EQ(told, (std::vector<bool>{true}));
    // What the game writes now (perhaps from the default it was given) never reaches the file.
    store->setStringForKey("USER_GOLD", "MjAw");
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "MjAw");
    // NOT INDEXED makes SQLite scan the table itself, so the old value can be read although the
    // index is ruined.
    EXPECT_EQ(other.text("SELECT value FROM kv NOT INDEXED WHERE key = 'USER_GOLD'"), "OTk5");
    EXPECT_EQ(told, (std::vector<bool>{true}));

    EXPECT_FALSE(KeyValueStore::close());
    const std::vector<fs::path> moved = damagedFiles(dir);
    ASSERT_EQ(moved.size(), 1u);
    const std::vector<std::string> warnings = log.atLeast(eng::LogLevel::Warning);
    ASSERT_FALSE(warnings.empty());
    // Other warnings may come before it, so only the last one has to name the moved file.
    EXPECT_NE(warnings.back().find(moved[0].filename().string()), std::string::npos) << warnings.back();
    OtherConnection aside(moved[0]);
    EXPECT_EQ(aside.text("SELECT value FROM kv NOT INDEXED WHERE key = 'USER_GOLD'"), "OTk5");
    store = openAt(dir);
    ASSERT_NE(store, nullptr);
    // The fresh store holds neither the old value, which stays in the file moved aside, nor the
    // one written after the failed read.
    EXPECT_FALSE(store->hasKey("USER_GOLD"));
}

TEST_F(KeyValueStoreTest, SecondProcessOnOneFolderIsRefusedUntilTheFirstExits) {
    // The child reports through ready that it holds the folder; the parent lets it go on through
    // release.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        std::string error;
        if (!KeyValueStore::open(dir, &error)) _exit(3);
        char c = 'R';
        if (write(ready[1], &c, 1) != 1) _exit(4);
        // The parent sends no byte: closing its end is the signal. The child had to close its own
        // copy of that end first, or end of file would never come.
        if (read(release[0], &c, 1) < 0) _exit(5); // returns at end of file too
        KeyValueStore::getInstance()->setIntegerForKey("CarIndex", 2);
        KeyValueStore::close();
        _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ::close(ready[0]);

    // The message names the program as it introduced itself to the engine.
    const eng::AppInfo saved = eng::getAppInfo();
    eng::AppInfo info;
    info.name = "Marble Run";
    eng::setAppInfo(info);
    std::string error;
    EXPECT_FALSE(KeyValueStore::open(dir, &error));
    // The info is shared by the whole process, so it is put back before the results are checked.
    eng::setAppInfo(saved);
    EXPECT_EQ(error, "another Marble Run is already using " + dir);
    EXPECT_EQ(KeyValueStore::getInstance(), nullptr);

    ::close(release[1]);
    int status = 0;
    // Once the child has been collected, its lock is gone and the folder can be opened. The value
    // 2 was written by the child after the refusal, so the refused open did not disturb it.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getIntegerForKey("CarIndex"), 2);
}

TEST_F(KeyValueStoreTest, OpeningAnotherFolderFlushesAndUnlocksTheFirst) {
    const std::string other = (root / "other").string();
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    store->setIntegerForKey("CarIndex", 3);
    // No close() comes before this: open() itself must save and release the first folder. The old
    // pointer is replaced because its instance has ended.
    store = openAt(other);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getDataDir(), other);
    EXPECT_FALSE(store->hasKey("CarIndex"));
    store = openAt(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getIntegerForKey("CarIndex"), 3);
}

TEST_F(KeyValueStoreTest, AFileWhereTheFolderShouldBeFailsWithAMessage) {
    writeFile(root / "plain", "not a folder");
    std::string error;
    EXPECT_FALSE(KeyValueStore::open((root / "plain").string(), &error));
    EXPECT_NE(error.find((root / "plain").string()), std::string::npos) << error;
    EXPECT_EQ(KeyValueStore::getInstance(), nullptr);
}

TEST(KeyValueStoreDataDir, IsTheProgramsFolderUnderXdgDataHomeWhenAbsoluteElseUnderHome) {
    struct Case {
        // No value means that the variable is unset for the case.
        std::optional<std::string> xdg;
        std::string home;
        std::string folder;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/x/data", "/home/p", "marblerun", "/x/data/marblerun"},
        {"relative/data", "/home/p", "marblerun", "/home/p/.local/share/marblerun"},
        {"", "/home/p", "marblerun", "/home/p/.local/share/marblerun"},
        {std::nullopt, "/home/q", "marblerun", "/home/q/.local/share/marblerun"},
        // A program that named no folder gets none: it must not write into the data home itself.
        {"/x/data", "/home/p", "", ""},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        // Copied into a string because later setenv calls may overwrite or move what getenv points
        // to.
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // Sets the variable or removes it, so it serves both to prepare a case and to bring back the
    // old state.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    const auto oldXdg = saved("XDG_DATA_HOME");
    const auto oldHome = saved("HOME");
    const eng::AppInfo oldInfo = eng::getAppInfo();
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg);
        setenv("HOME", c.home.c_str(), 1);
        eng::AppInfo info;
        info.dataFolderName = c.folder;
        eng::setAppInfo(info);
        EXPECT_EQ(KeyValueStore::defaultDataDir(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " folder=" << c.folder;
    }
    // The checks in the loop are not fatal, so these steps are reached even when a case fails, and
    // later tests see the old environment.
    eng::setAppInfo(oldInfo);
    restore("XDG_DATA_HOME", oldXdg);
    restore("HOME", oldHome);
}

} // namespace
