// The shootpop program run as a player or a script would run it.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers): POSIX kill(), not in <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/TempDir.h"
#include "rapidjson/document.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs the built program with arguments and returns its exit status and combined output.
ProgramRun runProgram(const std::string& args) {
    std::string cmd = std::string(SHOOTPOP_PROGRAM) + " " + args + " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs the program as an ordinary user (nobody, when the tests run as root, who may write any file).
// Status 77 when that user cannot be taken.
ProgramRun runProgramUnprivileged(const std::string& args) {
    ProgramRun r;
    int out[2];
    if (pipe(out) != 0) return r;
    const pid_t child = fork();
    if (child < 0) return r;
    if (child == 0) {
        ::close(out[0]);
        dup2(out[1], 1);
        dup2(out[1], 2);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        // A build inside a private folder (a fresh clone under mktemp -d) is out of that user's reach.
        if (access(SHOOTPOP_PROGRAM, X_OK) != 0) _exit(77);
        const std::string cmd = std::string(SHOOTPOP_PROGRAM) + " " + args;
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, size_t(n));
    ::close(out[0]);
    int st = 0;
    waitpid(child, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A look into a store file from outside, as `sqlite3` would take it.
struct StoreFile {
    explicit StoreFile(const fs::path& file) { sqlite3_open(file.string().c_str(), &db); }
    ~StoreFile() { sqlite3_close(db); }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;
    // The first column of the first row ("<none>" when there is no row).
    std::string text(const std::string& sql) const {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<none>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(stmt);
        return out;
    }
    bool exec(const std::string& sql) const {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3* db = nullptr;
};

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        dir = scratch_.path();
    }
    std::string data() const { return "--data-dir " + (dir / "data").string(); }
    testsupport::TempDir scratch_{"program"};
    fs::path dir;
};

TEST_F(Program, HeadlessScreenshotOfTheLoadingScreenIs720By1280) {
    // The loading screen shows until the first look at the loaded flag after the preload (0.3 s).
    const fs::path png = dir / "x.png";
    ProgramRun r = runProgram("--headless --frames 10 " + data() + " --screenshot " + png.string());
    ASSERT_EQ(r.status, 0) << r.output;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    // The sky of the menu backdrop, not an empty frame.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    ASSERT_NE(rgba, nullptr);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + 200 * rgba->pitch + 360 * 4;
    EXPECT_GT(px[2], 150) << "blue of the sky";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

TEST_F(Program, BadOptionsExitWithStatusTwoAndAMessage) {
    for (const char* args : {"--bogus", "--frames x", "--window 12", "--script s.txt"}) {
        ProgramRun r = runProgram(std::string(args) + " " + data());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("shootpop: "), std::string::npos) << r.output;
    }
}

TEST_F(Program, HelpListsEveryOption) {
    ProgramRun r = runProgram("--help");
    ASSERT_EQ(r.status, 0);
    for (const char* opt : {"--headless", "--frames", "--screenshot", "--seed", "--resources", "--data-dir",
                            "--host", "--verbose", "--window", "--script", "--dump"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

TEST_F(Program, ABadScriptLineStopsTheRunWithItsNumber) {
    const fs::path script = dir / "s.txt";
    std::ofstream(script) << "wait 2\n# fine\nfly 3 4\n";
    ProgramRun r = runProgram("--headless " + data() + " --script " + script.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("s.txt:3: unknown command 'fly'"), std::string::npos) << r.output;
}

TEST_F(Program, AScriptRunsAndDumpsTheMenuScene) {
    const fs::path script = dir / "s.txt";
    const fs::path dump = dir / "state.json";
    // A tap on Play opens the level map; Back brings the main menu back.
    std::ofstream(script) << "wait_idle 120\ntap 360 640\nwait 30\nback\ndump " << dump.string() << "\n";
    ProgramRun r = runProgram("--headless " + data() + " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"scene\": \"menu\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"Welcome\""), std::string::npos) << text;
}

TEST_F(Program, TheSameSeedAndScriptGiveTheSameGame) {
    const fs::path script = dir / "s.txt";
    std::ofstream(script) << "wait 90\ntap 360 300\nwait 60\n";
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path dump = dir / ("state" + std::to_string(i) + ".json");
        // A fresh data folder each time: the first run's saves must not steer the second.
        ProgramRun r = runProgram("--headless --seed 7 --level 3 --data-dir " +
                                  (dir / ("d" + std::to_string(i))).string() + " --script " +
                                  script.string() + " --dump " + dump.string());
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream in(dump);
        dumps[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(dumps[0].find("\"board\""), std::string::npos) << dumps[0];
    EXPECT_EQ(dumps[0], dumps[1]);
}

// A level that cannot be played is not entered: the run stops with the loader's message and status 2,
// in the window as well as headless, instead of playing on with an empty board.
TEST_F(Program, ALevelThatCannotBeLoadedStopsTheRunWithTheLoadersMessage) {
    // A copy of the shipped resources whose level 2 counts its shots in words.
    const fs::path res = dir / "res";
    fs::copy(SHOOTPOP_SOURCE_RESOURCES, res, fs::copy_options::recursive);
    const fs::path level2 = res / "Level/Level_2.json";
    std::string text;
    {
        std::ifstream in(level2);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t shots = text.find("\"BallNumber\"");
    ASSERT_NE(shots, std::string::npos);
    const size_t value = text.find_first_of("0123456789", shots);
    text.replace(value, text.find_first_not_of("0123456789", value) - value, "\"thirty\"");
    std::ofstream(level2, std::ios::trunc) << text;

    const fs::path dump = dir / "state.json";
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"--headless --level 2 --resources " + res.string(),
         "shootpop: --level 2: Level/Level_2.json: BallNumber: not an integer"},
        {"--headless --level 999 --dump " + dump.string(),
         "shootpop: --level 999: Level/Level_999.json: cannot be read"},
        {"--window 360x640 --frames 5 --level 2 --resources " + res.string(),
         "shootpop: --level 2: Level/Level_2.json: BallNumber: not an integer"},
    };
    for (const auto& c : cases) {
        ProgramRun r = runProgram(c.args + " " + data());
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    // Nothing ran on to be dumped.
    EXPECT_FALSE(fs::exists(dump));
    // The level itself is fine once its file is: the same run plays it.
    ProgramRun ok = runProgram("--headless --level 2 --frames 5 " + data());
    EXPECT_EQ(ok.status, 0) << ok.output;
}

TEST_F(Program, AnotherProgramReadingTheStoreAtStartUpDelaysSavingButLosesNothing) {
    const fs::path db = dir / "data" / "store.sqlite";
    fs::create_directories(db.parent_path());
    {
        StoreFile made(db); // the table as `sqlite3` makes it, with the rollback journal
        ASSERT_TRUE(made.exec("CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value)"));
    }
    // Close-on-exec: the game started below must not hold the reader's pipes open.
    int ready[2], release[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(release, O_CLOEXEC), 0);
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        StoreFile held(db);
        if (!held.exec("BEGIN; SELECT * FROM kv;")) _exit(3);
        char c = 'R';
        if (write(ready[1], &c, 1) != 1) _exit(4);
        if (read(release[0], &c, 1) < 0) _exit(5);
        held.exec("COMMIT");
        _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ::close(ready[0]);

    // The reader lets go once the game has found it cannot save; the game must then save it all.
    const std::string cmd = std::string(SHOOTPOP_PROGRAM) + " --headless --frames 30 " + data() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char line[4096];
    bool released = false;
    while (fgets(line, sizeof line, p)) {
        output += line;
        if (!released && std::string(line).find("recent changes are not saved") != std::string::npos) {
            released = write(release[1], "G", 1) == 1;
        }
    }
    const int st = pclose(p);
    ::close(release[1]);
    waitpid(reader, nullptr, 0);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << output;
    EXPECT_TRUE(released) << output;
    EXPECT_EQ(countOf(output, "recent changes are not saved"), 1u) << output;
    EXPECT_EQ(countOf(output, "write-ahead log unavailable"), 0u) << output;
    EXPECT_EQ(countOf(output, "the player is told"), 1u) << output;
    StoreFile saved(db);
    EXPECT_EQ(saved.text("SELECT value FROM kv WHERE key = 'TheGameIsInited'"), "1");
    EXPECT_EQ(saved.text("SELECT value FROM kv WHERE key = 'USER_GOLD'"), "MjAw"); // 200 coins
    EXPECT_EQ(saved.text("SELECT value FROM kv WHERE key = 'FIRST_TIME_VALUE'"), "1");
    EXPECT_EQ(saved.text("PRAGMA journal_mode"), "wal");
}

TEST_F(Program, AReadOnlyStoreFileStopsTheStartWithAMessage) {
    const fs::path data = dir / "data";
    ASSERT_EQ(runProgram("--headless --frames 1 " + this->data()).status, 0);
    const fs::path db = data / "store.sqlite";
    ASSERT_EQ(chmod(db.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    ASSERT_EQ(chmod(data.c_str(), 0777), 0);
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path() != db) {
            ASSERT_EQ(chmod(entry.path().c_str(), 0666), 0);
        }
    }
    const std::string before = StoreFile(db).text("SELECT count(*) FROM kv");

    ProgramRun r = runProgramUnprivileged("--headless --frames 30 " + this->data());
    if (r.status == 77) GTEST_SKIP() << "cannot take an ordinary user's rights here";
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("shootpop: cannot open the store " + db.string() + ": it cannot be written"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(countOf(r.output, "readonly database"), 1u) << r.output; // the message, not a flood of errors
    EXPECT_EQ(StoreFile(db).text("SELECT count(*) FROM kv"), before);
}

TEST_F(Program, ATruncatedConfigurationAtFirstStartDoesNotSpoilTheSeedingOfTheNextStart) {
    const fs::path res = dir / "res";
    fs::copy(SHOOTPOP_SOURCE_RESOURCES, res, fs::copy_options::recursive);
    const fs::path config = res / "UI" / "ui_cfg.json";
    const uintmax_t size = fs::file_size(config);
    fs::resize_file(config, size / 2);
    ProgramRun r = runProgram("--headless --frames 30 --resources " + res.string() + " " + data());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("first-run seeding waits"), std::string::npos) << r.output;
    {
        StoreFile first(dir / "data" / "store.sqlite");
        EXPECT_EQ(first.text("SELECT value FROM kv WHERE key = 'TheGameIsInited'"), "<none>");
        EXPECT_EQ(first.text("SELECT value FROM kv WHERE key = 'USER_GOLD'"), "<none>");
    }

    fs::copy_file(fs::path(SHOOTPOP_SOURCE_RESOURCES) / "UI" / "ui_cfg.json", config,
                  fs::copy_options::overwrite_existing);
    r = runProgram("--headless --frames 30 --resources " + res.string() + " " + data());
    ASSERT_EQ(r.status, 0) << r.output;
    StoreFile seeded(dir / "data" / "store.sqlite");
    EXPECT_EQ(seeded.text("SELECT value FROM kv WHERE key = 'TheGameIsInited'"), "1");
    EXPECT_EQ(seeded.text("SELECT value FROM kv WHERE key = 'USER_GOLD'"), "MjAw"); // the shipped 200 coins
    EXPECT_NE(seeded.text("SELECT count(*) FROM kv WHERE key LIKE 'SKILL_NUM_%'"), "0");
    EXPECT_EQ(seeded.text("SELECT value FROM kv WHERE key = 'UNLOCK_LEVEL'"), "MQ==");
}

TEST_F(Program, AStoreCutByOneByteIsMovedAsideAtTheFirstStartAndNeverWrittenTo) {
    const fs::path data = dir / "data";
    const fs::path db = data / "store.sqlite";
    ASSERT_EQ(runProgram("--headless --frames 1 " + this->data()).status, 0);
    {
        StoreFile rich(db);
        ASSERT_TRUE(rich.exec("UPDATE kv SET value = 'OTk5' WHERE key = 'USER_GOLD'")); // 999 coins
    }
    fs::resize_file(db, fs::file_size(db) - 1);
    const std::string damaged = [&] {
        std::ifstream in(db, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();

    ProgramRun r = runProgram("--headless --frames 30 " + this->data());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("is damaged (integrity_check"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("reading \""), std::string::npos) << r.output;
    fs::path aside;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("store.sqlite.damaged-", 0) == 0) aside = entry.path();
    ASSERT_FALSE(aside.empty()) << r.output;
    std::ifstream in(aside, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == damaged)
        << "the damaged store was written to";
    EXPECT_EQ(StoreFile(aside).text("SELECT value FROM kv NOT INDEXED WHERE key = 'USER_GOLD'"), "OTk5");
}

TEST_F(Program, ASecondInstanceOnTheSameDataFolderIsRefused) {
    // The first instance runs long enough for the second to find the folder taken.
    const std::string first = std::string(SHOOTPOP_PROGRAM) + " --headless --frames 5184000 " + data() +
                              " >/dev/null 2>&1 & echo $!";
    FILE* p = popen(first.c_str(), "r");
    ASSERT_NE(p, nullptr);
    long pid = 0;
    ASSERT_EQ(fscanf(p, "%ld", &pid), 1);
    pclose(p);
    // Wait until the first one holds the lock (its store file appears).
    for (int i = 0; i < 200 && !fs::exists(dir / "data" / "store.sqlite"); ++i) usleep(20000);
    usleep(200000);
    ProgramRun r = runProgram("--headless --frames 1 " + data());
    kill(pid_t(pid), SIGKILL);
    waitpid(pid_t(pid), nullptr, 0);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("another Shoot Pop is already using " + (dir / "data").string()),
              std::string::npos)
        << r.output;
}

TEST_F(Program, WithoutDataDirProgressGoesIntoTheShootpopFolderOfXdgDataHome) {
    const std::string cmd = "XDG_DATA_HOME=" + dir.string() + " " + std::string(SHOOTPOP_PROGRAM) +
                            " --headless --frames 1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "shootpop" / "store.sqlite"));
}

} // namespace

namespace {

// The README's example scripts, run as the README writes them (from a folder of one's own), play
// through and leave their pictures and dumps there.
TEST_F(Program, TheReadmeExampleScriptsPlayThrough) {
    const fs::path examples = fs::path(SHOOTPOP_SOURCE_RESOURCES).parent_path() / "scripts/examples";
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const ProgramRun first =
        runProgram("--headless --seed 7 " + data() + " --script " + (examples / "first-level.txt").string());
    const ProgramRun pause = runProgram("--headless --level 10 " + data() + " --script " +
                                        (examples / "pause-and-resume.txt").string() + " --dump paused.json");
    fs::current_path(before);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(pause.status, 0) << pause.output;
    for (const char* made : {"first-level.png", "first-level.json", "paused.png", "paused.json"})
        EXPECT_TRUE(fs::is_regular_file(dir / made)) << made;
    std::ifstream dumped(dir / "first-level.json");
    const std::string text((std::istreambuf_iterator<char>(dumped)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"screens\": [\n        \"GameLayer\"\n    ]"), std::string::npos)
        << "the tutorial is over, only the play screen is open";
}

} // namespace

namespace {

// The "store" member of a dump file, parsed (a null value when the file or the member is missing).
rapidjson::Document dumpedStore(const fs::path& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document dump;
    rapidjson::Document store;
    dump.Parse(text.c_str());
    if (!dump.HasParseError() && dump.IsObject() && dump.HasMember("store"))
        store.CopyFrom(dump["store"], store.GetAllocator());
    return store;
}

// A new player's first session as the README's example script plays it, from an empty data folder
// with purchases approved: a level won with a booster ticked, boosters bought with coins in the start
// dialog and in play, coins bought in the shop; a second start of the program finds all of it.
TEST_F(Program, ANewPlayersFirstSessionIsAllThereAfterARestart) {
    const fs::path script =
        fs::path(SHOOTPOP_SOURCE_RESOURCES).parent_path() / "scripts/examples/new-player.txt";
    {
        std::ofstream host(dir / "approve.json");
        host << R"({"purchase": "approve"})";
    }
    const ProgramRun first =
        runProgram("--headless --seed 7 " + data() + " --host " + (dir / "approve.json").string() +
                   " --script " + script.string() + " --dump " + (dir / "end.json").string());
    ASSERT_EQ(first.status, 0) << first.output;
    const ProgramRun again =
        runProgram("--headless --frames 1 " + data() + " --dump " + (dir / "again.json").string());
    ASSERT_EQ(again.status, 0) << again.output;

    const rapidjson::Document end = dumpedStore(dir / "end.json");
    ASSERT_TRUE(end.IsObject());
    EXPECT_EQ(end["unlocked_level"].GetInt(), 2);
    ASSERT_TRUE(end["levels"].HasMember("1"));
    EXPECT_GE(end["levels"]["1"]["stars"].GetInt(), 1);
    // 200 to start; 80 + 80 + 30 for boosters and 10 for a continue spent; 600 bought; 10 for the
    // last continue.
    EXPECT_EQ(end["coins"].GetInt(), 200 - 80 - 80 - 30 - 10 + 600 - 10);
    EXPECT_EQ(end["boosters"]["bomb"].GetInt(), 3) << "the pack of three bought in play";
    EXPECT_EQ(end["boosters"]["extra_shots"].GetInt(), 2) << "three bought in the start dialog, one taken";
    const rapidjson::Document restarted = dumpedStore(dir / "again.json");
    EXPECT_TRUE(restarted == end) << "the second start finds the store as the first run left it";

    std::ifstream log(dir / "data" / "host-log.jsonl");
    const std::string calls((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(calls.find(R"("event":"paySucc","product":"marblequay.shoot.pop.coins2")"), std::string::npos);
}

} // namespace
