// The shootpop program run as a player or a script would run it.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers): POSIX kill(), not in <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("shootpop-program-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string data() const { return "--data-dir " + (dir / "data").string(); }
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
    std::ofstream(script) << "wait_idle 120\ntap 360 640\nback\ndump " << dump.string() << "\n";
    ProgramRun r = runProgram("--headless " + data() + " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"scene\": \"menu\""), std::string::npos) << text;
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
    EXPECT_NE(r.output.find("already"), std::string::npos) << r.output;
}

} // namespace
