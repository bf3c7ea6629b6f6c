// The script player on shipped level 1, run by the program itself: wait_idle waits exactly until a
// release would fire, `booster` presses the booster buttons, `press` taps a widget by name.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <rapidjson/document.h>

namespace {

// Runs the built program as a child process on a script file and judges it from outside, by its
// exit status, its printed output and the JSON dumps it leaves behind. Each test writes a script,
// plays it to the end in a temporary folder of its own, checks the status first and only then
// reads the dumps. The readers turn a missing or broken dump into a null document, so tests assert
// IsObject before they index into one.
struct ProgramRun {
    int status = -1;
    std::string log;
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder name, so the tests of this fixture do not
        // overwrite each other's scripts, saved data or dumps.
        dir_ = std::filesystem::temp_directory_path() /
               ("shootpop-specials-script-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of an interrupted run go first; an old dump could otherwise pass for a new
        // one, or break the check that never.json was not written.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Plays `script` on shipped level 1, whose tutorial two presses of "guid_skip_pic" step through
    // (its finger step then lets the shots through); dumps named in the script are written into the
    // test's folder.
    ProgramRun play(const std::string& script) {
        const std::string path = (dir_ / "script.txt").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the program opens it.
        std::ofstream(path) << script;
        const std::string resources =
            std::filesystem::path(SHOOTPOP_TEST_FIXTURES).parent_path().parent_path() / "Resources";
        // The cd makes the bare dump names in a script land in the test's folder, so the program
        // and resource paths must also hold from there. Joining stderr to stdout puts the
        // program's messages in the log whichever stream they use.
        const std::string cmd = "cd " + dir_.string() + " && " + SHOOTPOP_PROGRAM +
                                " --headless --seed 5 --level 1 --resources " + resources + " --data-dir " +
                                (dir_ / "data").string() + " --script " + path + " 2>&1";
        ProgramRun run;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buffer[4096];
            while (size_t n = fread(buffer, 1, sizeof buffer, p)) run.log.append(buffer, n);
            const int status = pclose(p);
            // A program killed by a signal has no exit code; it reports -1, as does one that could
            // not be started, so neither passes for a clean 0.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return run;
    }

    // A dump the script wrote, whole (not an object when it is missing or broken).
    rapidjson::Document dump(const std::string& name) {
        std::ifstream in(dir_ / name);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        // A missing file leaves the text empty; parsing that fails and the document stays null.
        doc.Parse(text.str().c_str());
        return doc;
    }

    // The board of a dump the script wrote.
    rapidjson::Document board(const std::string& name) {
        rapidjson::Document whole = dump(name);
        rapidjson::Document out;
        // The copy uses the allocator of the returned document, because the whole dump and its
        // memory are gone once this function returns.
        if (whole.IsObject() && whole.HasMember("board")) out.CopyFrom(whole["board"], out.GetAllocator());
        return out;
    }

    // Needs a board that is an object with a bubbles array, so check the dump before calling.
    static std::set<std::pair<int, int>> cells(const rapidjson::Document& board) {
        std::set<std::pair<int, int>> out;
        for (const auto& b : board["bubbles"].GetArray()) out.insert({b["row"].GetInt(), b["col"].GetInt()});
        return out;
    }

    std::filesystem::path dir_;
};

TEST_F(ScriptTest, WaitIdleReturnsWhenAReleaseWouldFireAtTheStartAndAfterEveryShot) {
    const ProgramRun run = play("wait_idle 900\npress guid_skip_pic\npress guid_skip_pic\nshoot 350 "
                                "1000\nwait_idle 900\nshoot 250 1000\nwait_idle 900\n"
                                "shoot 450 1000\nwait_idle 900\ndump end.json\n");
    ASSERT_EQ(run.status, 0) << run.log;
    const rapidjson::Document end = board("end.json");
    ASSERT_TRUE(end.IsObject()) << run.log;
    // A release that comes while the board is not ready would use no ball: with one of the three
    // lost, the count would be 28 instead of 27.
    EXPECT_EQ(end["ball_number"].GetInt(), 30 - 3) << "every shot fired";
    EXPECT_FALSE(end["flags"]["ready_lock"].GetBool());
    EXPECT_FALSE(end["flags"]["scrolling"].GetBool());
    EXPECT_STRNE(end["ready_kind"].GetString(), "");
    EXPECT_EQ(run.log.find("still busy"), std::string::npos) << run.log;
}

TEST_F(ScriptTest, BoosterTurnsTheReadyBubbleAndTheBombPopsWithoutLanding) {
    // The first booster line comes before any wait on purpose. Its refusal is only logged: the
    // script goes on and still ends with status 0.
    const ProgramRun run = play("booster fire\nwait_idle 900\npress guid_skip_pic\npress guid_skip_pic\ndump "
                                "before.json\nbooster bomb\ndump loaded.json\n"
                                "shoot 350 1000\nwait_idle 900\ndump after.json\n");
    ASSERT_EQ(run.status, 0) << run.log;
    // Before the board is ready the button would not act either.
    EXPECT_NE(run.log.find("script line 1: booster fire refused"), std::string::npos) << run.log;
    const rapidjson::Document before = board("before.json");
    const rapidjson::Document loaded = board("loaded.json");
    const rapidjson::Document after = board("after.json");
    ASSERT_TRUE(before.IsObject() && loaded.IsObject() && after.IsObject()) << run.log;
    EXPECT_STREQ(before["ready_booster"].GetString(), "");
    EXPECT_STREQ(loaded["ready_booster"].GetString(), "bomb");
    EXPECT_EQ(after["ball_number"].GetInt(), before["ball_number"].GetInt() - 1);
    const auto was = cells(before);
    const auto now = cells(after);
    EXPECT_LT(now.size(), was.size()) << "the bomb popped its landing cell's neighbours";
    // The smaller count alone would not prove this: a bomb that popped three bubbles and then
    // landed would still leave two fewer. Finding every remaining cell among the earlier ones
    // rules out a new bubble.
    for (const auto& cell : now)
        EXPECT_TRUE(was.count(cell)) << "the bomb never lands: " << cell.first << "," << cell.second;
}

TEST_F(ScriptTest, PressTapsAHudWidgetAndTheDumpShowsWhatTheHudShows) {
    const ProgramRun run = play("wait_idle 900\npress guid_skip_pic\npress guid_skip_pic\ndump "
                                "before.json\npress main_skill2_pic\ndump after.json\n"
                                "press main_no_such_widget\ndump never.json\n");
    // Status 1 means a step failed while the script was playing; a script rejected before the
    // start gives 2.
    EXPECT_EQ(run.status, 1) << run.log;
    EXPECT_NE(run.log.find("script line 7: press main_no_such_widget"), std::string::npos) << run.log;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "never.json")) << "the script stops at the bad press";
    const rapidjson::Document before = dump("before.json");
    const rapidjson::Document after = dump("after.json");
    ASSERT_TRUE(before.IsObject() && after.IsObject()) << run.log;
    const rapidjson::Value& hud = before["hud"];
    EXPECT_EQ(hud["score"].GetInt(), 0);
    // Compared with the board in the same dump rather than a fixed number, so the two have to
    // agree.
    EXPECT_EQ(hud["shots"].GetInt(), before["board"]["ball_number"].GetInt());
    EXPECT_EQ(hud["stars"].GetInt(), 0);
    EXPECT_EQ(hud["progress"].GetInt(), 0);
    EXPECT_EQ(hud["goal"]["type"].GetInt(), 0);
    EXPECT_STREQ(hud["goal"]["key"].GetString(), "star");
    EXPECT_EQ(hud["goal"]["needed"].GetInt(), 3);
    EXPECT_EQ(hud["goal"]["collected"].GetInt(), 0);
    EXPECT_FALSE(hud["double_score"].GetBool());
    EXPECT_EQ(hud["boosters"]["fire"]["count"].GetInt(), 2);
    EXPECT_FALSE(hud["boosters"]["fire"]["armed"].GetBool());
    // The count drops from 2 to 1 on the tap itself, since no shot is fired between the two dumps.
    EXPECT_EQ(after["hud"]["boosters"]["fire"]["count"].GetInt(), 1);
    EXPECT_TRUE(after["hud"]["boosters"]["fire"]["armed"].GetBool());
    EXPECT_STREQ(after["board"]["ready_booster"].GetString(), "fire");
}

TEST_F(ScriptTest, ABoosterOtherThanBombFireOrRainbowStopsTheScriptBeforeItStarts) {
    const ProgramRun run = play("wait 5\nbooster laser\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.log.find(":2: booster wants one of bomb, fire, rainbow"), std::string::npos) << run.log;
}

} // namespace
