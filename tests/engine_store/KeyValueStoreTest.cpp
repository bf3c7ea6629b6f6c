// The player's store: values survive restarts and kills after a flush, damaged files are moved aside,
// one process per data folder.
#include "store/KeyValueStore.h"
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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using eng::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "shootpop-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dir = (root / "data").string();
        eng::resetLogWarningOnce();
    }
    void TearDown() override {
        KeyValueStore::close();
        eng::setLogSink(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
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
            if (name.rfind("store.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path root;
    std::string dir;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    const std::string nested = (root / "a/b/c").string(); // parents are created
    const std::string sqlKey = "it's \"LEVEL_STAR_1\"; DROP TABLE kv; --";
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
    for (const Case& c : cases) c.write(*store, c.what);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store->getBoolForKey(c.what, true), c.b);
        EXPECT_EQ(store->getIntegerForKey(c.what, -1), c.i);
        EXPECT_EQ(store->getFloatForKey(c.what, -1.f), c.f);
        EXPECT_EQ(store->getDoubleForKey(c.what, -1.0), c.d);
        EXPECT_EQ(store->getStringForKey(c.what, "default"), c.s);
    }
}

TEST_F(KeyValueStoreTest, FlushedWritesSurviveAKilledProcess) {
    int marker[2];
    ASSERT_EQ(pipe(marker), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(marker[0]);
        std::string error;
        if (!KeyValueStore::open(dir, &error)) _exit(3);
        KeyValueStore* store = KeyValueStore::getInstance();
        store->setStringForKey("USER_GOLD", "MTIw");
        store->setBoolForKey("SOUND_ON", false);
        store->flush();
        store->setIntegerForKey("CarIndex", 4); // never flushed
        char flushed = 'F';
        if (write(marker[1], &flushed, 1) != 1) _exit(4);
        for (;;) pause();
    }
    ::close(marker[1]);
    char got = 0;
    ssize_t n = read(marker[0], &got, 1);
    ::close(marker[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(n, 1) << "the child did not reach its flush (exit status " << WEXITSTATUS(status) << ")";
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::string> warnings;
    eng::setLogSink([&](eng::LogLevel level, const std::string& text) {
        if (level >= eng::LogLevel::Warning) warnings.push_back(text);
    });
    KeyValueStore* store = openAt(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "MTIw");
    EXPECT_FALSE(store->getBoolForKey("SOUND_ON", true));
    // The write after the flush sat in an open transaction, which the kill rolled back whole.
    EXPECT_FALSE(store->hasKey("CarIndex"));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(damagedFiles(dir).empty());
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dbFile)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& db) {
             std::string junk;
             for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 37 + 11) & 0xff);
             writeFile(db, junk);
         }},
        {"broken table page",
         [](const fs::path& db) {
             KeyValueStore* store = openAt(db.parent_path().string());
             ASSERT_NE(store, nullptr);
             for (int i = 0; i < 50; ++i) store->setIntegerForKey("LEVEL_SCORE_" + std::to_string(i), i);
             KeyValueStore::close();
             // Page 2 holds the kv table; scribble over it, keeping the file header intact.
             std::string bytes = readFile(db);
             ASSERT_GE(bytes.size(), 8192u);
             for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xa5);
             writeFile(db, bytes);
         }},
        {"someone else's kv table",
         [](const fs::path& db) {
             fs::create_directories(db.parent_path());
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open(db.string().c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE kv(a, b)", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path where = root / c.what;
        const fs::path db = where / "store.sqlite";
        c.damage(db);
        const std::string original = readFile(db);

        std::vector<std::string> warnings;
        eng::setLogSink([&](eng::LogLevel level, const std::string& text) {
            if (level >= eng::LogLevel::Warning) warnings.push_back(text);
        });
        KeyValueStore* store = openAt(where.string());
        ASSERT_NE(store, nullptr);
        std::vector<fs::path> moved = damagedFiles(where.string());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(readFile(moved[0]) == original) << "the damaged file changed before it was moved aside";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(moved[0].filename().string()), std::string::npos) << warnings[0];

        EXPECT_FALSE(store->hasKey("LEVEL_SCORE_3"));
        store->setIntegerForKey("UNLOCK_LEVEL", 9);
        KeyValueStore::close();
        store = openAt(where.string());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getIntegerForKey("UNLOCK_LEVEL"), 9);
        EXPECT_EQ(damagedFiles(where.string()).size(), 1u);
        EXPECT_EQ(warnings.size(), 1u);
        KeyValueStore::close();
        eng::setLogSink(nullptr);
    }
}

TEST_F(KeyValueStoreTest, SecondProcessOnOneFolderIsRefusedUntilTheFirstExits) {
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

    std::string error;
    EXPECT_FALSE(KeyValueStore::open(dir, &error));
    EXPECT_EQ(error, "another Shoot Pop is already using " + dir);
    EXPECT_EQ(KeyValueStore::getInstance(), nullptr);

    ::close(release[1]);
    int status = 0;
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

TEST(KeyValueStoreDataDir, FollowsXdgDataHomeWhenAbsoluteElseHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/x/data", "/home/p", "/x/data/shootpop"},
        {"relative/data", "/home/p", "/home/p/.local/share/shootpop"},
        {"", "/home/p", "/home/p/.local/share/shootpop"},
        {std::nullopt, "/home/q", "/home/q/.local/share/shootpop"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    const auto oldXdg = saved("XDG_DATA_HOME");
    const auto oldHome = saved("HOME");
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg);
        setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(KeyValueStore::defaultDataDir(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }
    restore("XDG_DATA_HOME", oldXdg);
    restore("HOME", oldHome);
}

} // namespace
