// The autoplayer and the level checker's fast mode, run as the designer runs them: the built programs,
// real files, and the game program replaying what the autoplayer recorded.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "../support/ResourceCopy.h"
#include "../support/TempDir.h"
#include "AutoPlay.h"
#include "ToolRun.h"
#include "base/Log.h"

namespace {

using testsupport::ToolRun;

// Runs `program` with `args`; standard error goes to `all` only.
ToolRun run(const std::string& program, const std::string& args) {
    return testsupport::runTool(program + " " + args);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture levels (tests/fixtures/autoplay/Level): level 1 is won in a few shots, level 2 never
// (its star lies under the only blue, in the top row, and every ready bubble is red), level 3 by a drop
// (three reds popped, the yellow on the star falls).
const std::string& fixtureResources() {
    static testsupport::TempDir dir("autoplay-res");
    static const std::string root = testsupport::makeResourceCopy(
        dir, "autoplay/Level", [](rapidjson::Document& config) { config["levelCount"].SetInt(3); });
    return root;
}

const std::string kAutoplay = SHOOTPOP_AUTOPLAY;

TEST(AutoplayProof, FirstWonPlayReplaysToTheSameWinInTheProgram) {
    testsupport::TempDir dir("autoplay-replay");
    const std::string script = dir.file("won.txt");
    const ToolRun proof =
        run(kAutoplay, "--resources " + fixtureResources() +
                           " --level 1 --seeds 2 --first-seed 5 -j 2 --script-out " + script);
    ASSERT_EQ(proof.status, 0) << proof.all;
    const std::string text = readText(script);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        text, m, std::regex("# autoplay: level 1, seed (\\d+): won with \\d stars?, score (\\d+)")))
        << text;
    const std::string seed = m[1];
    const int score = std::stoi(m[2]);
    EXPECT_TRUE(seed == "5" || seed == "6") << seed;
    EXPECT_NE(text.find("shoot "), std::string::npos);

    const std::string dump = dir.file("end.json");
    const ToolRun replay = run(SHOOTPOP_PROGRAM, "--headless --resources " + fixtureResources() + " --seed " +
                                                     seed + " --level 1 --data-dir " + dir.file("data") +
                                                     " --script " + script + " --dump " + dump);
    ASSERT_EQ(replay.status, 0) << replay.all;
    rapidjson::Document state;
    state.Parse(readText(dump).c_str());
    ASSERT_TRUE(state.IsObject());
    bool resultShown = false;
    for (const auto& screen : state["screens"].GetArray())
        resultShown = resultShown || std::string(screen.GetString()) == "GameResult";
    EXPECT_TRUE(resultShown) << readText(dump);
    EXPECT_EQ(state["hud"]["score"].GetInt(), score);
    const rapidjson::Value& saved = state["store"]["levels"]["1"];
    EXPECT_GE(saved["stars"].GetInt(), 1);
    EXPECT_EQ(saved["score"].GetInt(), score);
}

// The proof's play goes on from copy to copy of the game, each the one that played its turn's chosen
// shot; one process that plays every chosen shot itself makes the same touches to the same end. Shipped
// level 12 has thirteen shots, swaps among them.
TEST(AutoplayProof, APlayHandedOnFromCopyToCopyIsThePlayOfOneProcess) {
    testsupport::TempDir dir("autoplay-handover");
    const std::string resources = SHOOTPOP_SOURCE_RESOURCES;
    const std::string handedOn = dir.file("handed-on.txt"), inOne = dir.file("in-one.txt");
    const ToolRun proof =
        run("AUTOPLAY_TRACE=" + handedOn + " " + kAutoplay,
            "--resources " + resources + " --level 12 --seeds 1 --first-seed 4 -j 3 --json");
    ASSERT_EQ(proof.status, 0) << proof.all;

    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The trace keeps the script as the proof's plays keep it, shot by shot.
        setenv("AUTOPLAY_TRACE", inOne.c_str(), 1);
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(1);
        eng::setLogLevel(eng::LogLevel::Error);
        const autoplay::PlayResult r = autoplay::playLevel(resources, "", dir.file("data"), 12, 4, 1);
        _exit(r.finished ? (r.won ? 10 : 11) : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 1) << "the play in one process did not finish";
    const std::string script = readText(inOne);
    size_t shots = 0;
    for (size_t at = script.find("shoot "); at != std::string::npos; at = script.find("shoot ", at + 1))
        ++shots;
    EXPECT_GE(shots, 5u) << script;
    EXPECT_NE(script.find("tap "), std::string::npos) << script;
    EXPECT_EQ(readText(handedOn), script);
    EXPECT_NE(proof.out.find(WEXITSTATUS(status) == 10 ? "\"wins\": 1" : "\"wins\": 0"), std::string::npos)
        << proof.out;
}

// Fixture level 2 cannot be won with ordinary shots (FiguresAreTheSameWhateverTheNumberOfJobs): its star
// lies under the one blue, and every bubble shot is red. A play that starts with one booster of each
// kind in its store finds a booster shot that takes the blue away; its script replays to the same win
// from a store set up the same way, and the replay leaves the boosters the comment says are left.
TEST(AutoplayProof, BoostersWinALevelOrdinaryShotsCannotAndTheScriptReplaysIt) {
    testsupport::TempDir dir("autoplay-boosters");
    const std::string script = dir.file("won.txt");
    const ToolRun proof =
        run(kAutoplay, "--resources " + fixtureResources() +
                           " --level 2 --seeds 2 -j 2 --json --boosters 1 --script-out " + script);
    ASSERT_EQ(proof.status, 0) << proof.all;
    rapidjson::Document f;
    f.Parse(proof.out.c_str());
    ASSERT_TRUE(f.IsObject()) << proof.out;
    EXPECT_GE(f["wins"].GetInt(), 1) << proof.out;
    ASSERT_TRUE(f.HasMember("boosters_used")) << proof.out;
    EXPECT_GE(f["boosters_used"].GetInt(), f["wins"].GetInt()) << proof.out;

    const std::string text = readText(script);
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(text, m,
                          std::regex("# autoplay: level 2, seed (\\d+): won with \\d stars?, score (\\d+), "
                                     "\\d+ shots used, \\d+ left, (\\d+) boosters used")))
        << text;
    const std::string seed = m[1];
    const int score = std::stoi(m[2]);
    const int used = std::stoi(m[3]);
    EXPECT_GE(used, 1);
    EXPECT_NE(text.find("--boosters 1 --data-dir EMPTY_FOLDER"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbooster "), std::string::npos) << text;

    const std::string dump = dir.file("end.json");
    const ToolRun replay =
        run(SHOOTPOP_PROGRAM, "--headless --resources " + fixtureResources() + " --seed " + seed +
                                  " --level 2 --boosters 1 --data-dir " + dir.file("data") + " --script " +
                                  script + " --dump " + dump);
    ASSERT_EQ(replay.status, 0) << replay.all;
    rapidjson::Document state;
    state.Parse(readText(dump).c_str());
    ASSERT_TRUE(state.IsObject());
    EXPECT_EQ(state["hud"]["score"].GetInt(), score);
    EXPECT_GE(state["store"]["levels"]["2"]["stars"].GetInt(), 1);
    const rapidjson::Value& boosters = state["store"]["boosters"];
    EXPECT_EQ(boosters["bomb"].GetInt() + boosters["fire"].GetInt() + boosters["rainbow"].GetInt(), 3 - used)
        << readText(dump);
}

TEST(AutoplayProof, FiguresAreTheSameWhateverTheNumberOfJobs) {
    const std::string args = "--resources " + fixtureResources() + " --levels 1-2 --seeds 2 --json";
    const ToolRun one = run(kAutoplay, args + " -j 1");
    const ToolRun four = run(kAutoplay, args + " -j 4");
    ASSERT_EQ(one.status, 0) << one.all;
    EXPECT_EQ(one.out, four.out);
    EXPECT_EQ(one.out.find("boosters_used"), std::string::npos)
        << "a play without boosters says nothing of them";

    std::istringstream lines(one.out);
    std::string line;
    int level = 0;
    while (std::getline(lines, line)) {
        ++level;
        rapidjson::Document f;
        f.Parse(line.c_str());
        ASSERT_TRUE(f.IsObject()) << line;
        EXPECT_EQ(f["level"].GetInt(), level);
        EXPECT_EQ(f["plays"].GetInt(), 2);
        EXPECT_DOUBLE_EQ(f["win_rate"].GetDouble(), f["wins"].GetInt() / 2.0);
        ASSERT_EQ(f["stars"].Size(), 4u);
        double shares = 0.0;
        for (const auto& s : f["stars"].GetArray()) shares += s.GetDouble();
        EXPECT_NEAR(shares, 1.0, 1e-6);
        ASSERT_TRUE(f["mean_shots_left"].IsNumber());
        if (level == 1) {
            EXPECT_EQ(f["wins"].GetInt(), 2);
            EXPECT_GT(f["mean_shots_left"].GetDouble(), 0.0);
        } else {
            EXPECT_EQ(f["wins"].GetInt(), 0);
            EXPECT_DOUBLE_EQ(f["stars"][0].GetDouble(), 1.0);
            EXPECT_DOUBLE_EQ(f["mean_shots_left"].GetDouble(), 0.0);
        }
    }
    EXPECT_EQ(level, 2);
}

TEST(AutoplayCommandLine, RefusesWhatItCannotDo) {
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--seeds 3", 2, "--level N or --levels A-B is needed"},
        {"--level 1", 2, "--seeds K is needed"},
        {"--level 0 --seeds 1", 2, "--level wants"},
        {"--levels 2-1 --seeds 1", 2, "--levels wants a range"},
        {"--level 1 --levels 1-2 --seeds 1", 2, "--levels wants a range"},
        {"--level 1 --seeds 0", 2, "--seeds wants"},
        {"--level 1 --seeds 1 -j 0", 2, "-j wants"},
        {"--level 1 --seeds 1 --fast", 2, "unknown or incomplete option --fast"},
        {"--level 1 --seeds 1 --boosters 0", 2, "--boosters wants a number of boosters from 1"},
        {"--soak 1 --boosters 2", 2, "no --level, --levels, --seeds, --script-out or --boosters"},
        {"--level 4 --seeds 1", 1, "Level/Level_4.json"},
        {"--level 2 --seeds 1 --script-out /nonexistent/x.txt", 1, "no play was won"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(kAutoplay, "--resources " + fixtureResources() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.all;
        EXPECT_NE(r.all.find(c.says), std::string::npos) << c.args << "\n" << r.all;
    }
}

TEST(LevelChecker, RefusesALevelTheAutoplayerCannotWin) {
    const ToolRun r = run(SHOOTPOP_DATACHECK, "--resources " + fixtureResources() + " --play -j 3");
    EXPECT_EQ(r.status, 1) << r.all;
    EXPECT_NE(
        r.out.find("Level/Level_2.json: the autoplayer won 0 of 3 plays (0 %); a level must be won on at "
                   "least 30 %"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Level/Level_1.json"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Level/Level_3.json"), std::string::npos) << r.out;
}

// A star uncovered by a drop flies no goal piece; the goal is reached all the same, and the level is won
// (not offered a continue as if the shots had run out).
TEST(AutoplayProof, AGoalReachedByADropIsAWin) {
    testsupport::TempDir dir("autoplay-drop");
    const std::string script = dir.file("won.txt");
    const ToolRun proof = run(kAutoplay, "--resources " + fixtureResources() +
                                             " --level 3 --seeds 1 --json --script-out " + script);
    ASSERT_EQ(proof.status, 0) << proof.all;
    EXPECT_NE(proof.out.find("\"wins\": 1"), std::string::npos) << proof.out;
    const std::string dump = dir.file("end.json");
    const ToolRun replay = run(SHOOTPOP_PROGRAM, "--headless --resources " + fixtureResources() +
                                                     " --seed 1 --level 3 --data-dir " + dir.file("data") +
                                                     " --script " + script + " --dump " + dump);
    ASSERT_EQ(replay.status, 0) << replay.all;
    const std::string state = readText(dump);
    EXPECT_NE(state.find("\"GameResult\""), std::string::npos) << state;
    EXPECT_EQ(state.find("\"RebornBubbles\""), std::string::npos) << state;
}

// The fast mode over the levels we ship: every one proven winnable often enough by its own shots.
// The plays take every core unless SHOOTPOP_JOBS (scripts/test's share of the machine) says how many.
TEST(LevelChecker, EveryShippedLevelPassesTheFastMode) {
    const char* jobs = std::getenv("SHOOTPOP_JOBS");
    const std::string j = jobs && std::atoi(jobs) > 0 ? " -j " + std::to_string(std::atoi(jobs)) : "";
    const ToolRun r =
        run(SHOOTPOP_DATACHECK, std::string("--resources ") + SHOOTPOP_SOURCE_RESOURCES + " --play" + j);
    EXPECT_EQ(r.status, 0) << r.all;
}

// The autoplayer and the checker fork a copy of the game for every candidate shot, and a fork copies every
// mapping of the process: linked headless-only (cmake/HeadlessLink.cmake), they load no shared SDL
// library, nor any window-system, sound-server or sound-codec library those would bring (ld.so lists
// what a program loads when LD_TRACE_LOADED_OBJECTS is set, as ldd has it do).
TEST(AutoplayProgram, LoadsNoWindowSystemOrSoundLibraryWhenLinkedHeadless) {
#if !SHOOTPOP_TOOLS_HEADLESS_LINK
    GTEST_SKIP() << "no static SDL2 archive here: the tools link the shared libraries";
#endif
    for (const std::string& program : {kAutoplay, std::string(SHOOTPOP_DATACHECK)}) {
        const ToolRun r = testsupport::runTool("LD_TRACE_LOADED_OBJECTS=1 " + program);
        ASSERT_EQ(r.status, 0) << program << "\n" << r.all;
        ASSERT_NE(r.out.find("libc.so"), std::string::npos) << program << "\n" << r.out;
        for (const char* family :
             {"libSDL2", "libX11", "libxcb", "libwayland", "libdecor", "libgbm", "libdrm", "libpulse",
              "libasound", "libfluidsynth", "libmpg123", "libFLAC", "libopus"})
            EXPECT_EQ(r.out.find(family), std::string::npos) << program << " loads " << family << ":\n"
                                                             << r.out;
    }
}

// Found by the autoplayer: a bubble falling from the board that brushed the ready bubble in the launcher
// landed it as if it were a shot, and the board went on aiming the bubble the landing had freed.
TEST(AutoplayFinds, ABubbleFallingOnTheLauncherLandsNothing) {
    static testsupport::TempDir resources("launcher-res");
    const std::string root =
        testsupport::makeResourceCopy(resources, "launcher/Level", testsupport::dropTutorials);
    testsupport::TempDir dir("launcher");
    const std::string dump = dir.file("end.json");
    const ToolRun r =
        run(SHOOTPOP_PROGRAM, "--headless --resources " + root + " --seed 1 --level 1 --data-dir " +
                                  dir.file("data") + " --script " + SHOOTPOP_TEST_FIXTURES +
                                  "/launcher/falls-on-the-launcher.txt --dump " + dump);
    ASSERT_EQ(r.status, 0) << r.all;
    rapidjson::Document state;
    state.Parse(readText(dump).c_str());
    ASSERT_TRUE(state.IsObject());
    EXPECT_STRNE(state["board"]["ready_kind"].GetString(), "");
    EXPECT_EQ(state["hud"]["shots"].GetInt(), 41 - 24) << "every shot of the script fired";
}

// Found by the autoplayer: when the lowering stopped on its own for a frame (a shot landed low while pops
// held the board back), the board stayed lowering without moving, its bubbles out of sight above the
// screen for the rest of the level.
TEST(AutoplayFinds, ABoardThatStoppedLoweringComesDownAgain) {
    static testsupport::TempDir resources("lowering-res");
    const std::string root =
        testsupport::makeResourceCopy(resources, "lowering/Level", testsupport::dropTutorials);
    testsupport::TempDir dir("lowering");
    const std::string dump = dir.file("end.json");
    const ToolRun r =
        run(SHOOTPOP_PROGRAM, "--headless --resources " + root + " --seed 2 --level 1 --data-dir " +
                                  dir.file("data") + " --script " + SHOOTPOP_TEST_FIXTURES +
                                  "/lowering/lowers-again.txt --dump " + dump);
    ASSERT_EQ(r.status, 0) << r.all;
    rapidjson::Document state;
    state.Parse(readText(dump).c_str());
    ASSERT_TRUE(state.IsObject());
    const rapidjson::Value& board = state["board"];
    // The lowest row's centre on screen (the cell formula of the board, 1280 units high).
    const double row = board["lowest_row"].GetInt();
    const double y =
        1280.0 - (2.0 * row * 32.5 * 0.8657598394923444 + 32.5) + board["scroll_offset"].GetDouble();
    EXPECT_LT(y, 900.0) << "the lowest bubbles hang at " << y << ", out of the player's reach";
    EXPECT_FALSE(board["flags"]["scrolling"].GetBool());
}

// Width and height of a PNG file from its header; (0, 0) when it is not one.
std::pair<unsigned, unsigned> pngSize(const std::string& path) {
    const std::string bytes = readText(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](size_t at) {
        unsigned v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST(LevelPreview, DrawsTheScreenOfASmallBoardAndTheWholeOfATallOne) {
    testsupport::TempDir dir("level-preview");
    const std::string small = dir.file("small.png"), tall = dir.file("tall.png");
    ToolRun r = run(SHOOTPOP_LEVEL_PREVIEW, "--resources " + fixtureResources() + " 1 " + small);
    ASSERT_EQ(r.status, 0) << r.all;
    EXPECT_EQ(pngSize(small), std::make_pair(720u, 1280u));
    // Shipped level 10 is a tower of some forty rows: far more than a screen.
    r = run(SHOOTPOP_LEVEL_PREVIEW, std::string("--resources ") + SHOOTPOP_SOURCE_RESOURCES + " 10 " + tall);
    ASSERT_EQ(r.status, 0) << r.all;
    const auto size = pngSize(tall);
    EXPECT_EQ(size.first, 720u);
    EXPECT_GT(size.second, 2u * 1280u);

    r = run(SHOOTPOP_LEVEL_PREVIEW, "--resources " + fixtureResources() + " 4 " + dir.file("none.png"));
    EXPECT_EQ(r.status, 1) << r.all;
    EXPECT_NE(r.all.find("Level/Level_4.json"), std::string::npos) << r.all;
    r = run(SHOOTPOP_LEVEL_PREVIEW, "1");
    EXPECT_EQ(r.status, 2) << r.all;
}

} // namespace
