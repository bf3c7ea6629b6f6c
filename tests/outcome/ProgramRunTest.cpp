// The end of a level through the program itself: a won and a lost level scripted with `press`, and the
// store read back by a second run on the same data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "OutcomeTestSupport.h"

namespace {

namespace fs = std::filesystem;

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

    // Runs the program headless on the outcome resources with `args`; answers its exit status.
    int run(const std::string& args, const std::string& script = "") {
        std::string command = std::string(SHOOTPOP_PROGRAM) + " --headless --seed 3 --resources " +
                              outcometest::resourceCopy() + " --data-dir " + (dir_.path() / "data").string() +
                              " " + args;
        if (!script.empty()) {
            const fs::path file = dir_.path() / "script.txt";
            std::ofstream(file) << script;
            command += " --script " + file.string();
        }
        command += " > " + (dir_.path() / "log.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    rapidjson::Document dump(const std::string& name) const {
        std::ifstream in(dir_.path() / name);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        return doc;
    }

    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

    testsupport::TempDir dir_{"outcome-program"};
};

TEST_F(ProgramRun, AWonLevelIsSavedAndALostOneIsNotAlsoAfterARestart) {
    // Level 1 is won with the first shot; the result panel is on screen.
    ASSERT_EQ(run("--level 1", "wait_idle\nshoot 360 1000\nwait_idle\ndump " + path("won.json") + "\n"), 0);
    const rapidjson::Document won = dump("won.json");
    ASSERT_TRUE(won.IsObject());
    ASSERT_EQ(won["screens"].Size(), 2u);
    EXPECT_STREQ(won["screens"][1].GetString(), "GameResult");
    const int score = won["hud"]["score"].GetInt();

    // Level 2 runs out of its one shot: the continue panel, closed, then the lost result panel.
    ASSERT_EQ(run("--level 2", "wait_idle\nshoot 360 1000\nwait_idle\nwait 60\ndump " + path("offer.json") +
                                   "\npress btn_close\nwait 10\ndump " + path("lost.json") + "\n"),
              0);
    const rapidjson::Document offer = dump("offer.json");
    const rapidjson::Document lost = dump("lost.json");
    ASSERT_TRUE(offer.IsObject() && lost.IsObject());
    EXPECT_STREQ(offer["screens"][1].GetString(), "RebornBubbles");
    EXPECT_EQ(offer["store"]["resurrections"].GetInt(), 1);
    ASSERT_EQ(lost["screens"].Size(), 2u);
    EXPECT_STREQ(lost["screens"][1].GetString(), "GameResult");

    // A fresh start on the same folder reads back what was earned, and nothing for level 2.
    ASSERT_EQ(run("--frames 30 --dump " + path("later.json")), 0);
    const rapidjson::Document later = dump("later.json");
    ASSERT_TRUE(later.IsObject());
    const rapidjson::Value& store = later["store"];
    EXPECT_EQ(store["unlocked_level"].GetInt(), 2);
    ASSERT_TRUE(store["levels"].HasMember("1"));
    EXPECT_EQ(store["levels"]["1"]["score"].GetInt(), score);
    EXPECT_GE(store["levels"]["1"]["stars"].GetInt(), 1);
    EXPECT_FALSE(store["levels"].HasMember("2"));
    EXPECT_TRUE(store["music_on"].GetBool()) << "the result panel gave the music its switch back";
}

TEST_F(ProgramRun, FromTheMainMenuThroughTheMapIntoALevelAndBackToTheMapWithItsStars) {
    const std::string script = "wait_idle\npress btn_play\nwait 30\ndump " + path("map.json") +
                               "\npress level 1\nwait 60\npress level_start_bt\nwait 30\nwait_idle\nshoot "
                               "360 1000\nwait_idle\nwait 120\n"
                               "press btn_menu\nwait 30\nwait_idle\nwait 30\ndump " +
                               path("back.json") + "\npress level 30\n";
    EXPECT_EQ(run("", script), 1) << "level 30 is far below the screen";
    const rapidjson::Document map = dump("map.json");
    const rapidjson::Document back = dump("back.json");
    ASSERT_TRUE(map.IsObject() && back.IsObject());
    EXPECT_STREQ(map["scene"].GetString(), "menu");
    ASSERT_EQ(map["screens"].Size(), 1u);
    EXPECT_STREQ(map["screens"][0].GetString(), "ScrollLevelLayer");
    EXPECT_STREQ(back["scene"].GetString(), "menu");
    ASSERT_EQ(back["screens"].Size(), 1u);
    EXPECT_STREQ(back["screens"][0].GetString(), "ScrollLevelLayer");
    EXPECT_EQ(back["store"]["unlocked_level"].GetInt(), 2);
    EXPECT_TRUE(back["store"]["levels"].HasMember("1"));
    std::ifstream log(dir_.path() / "log.txt");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("press level 30: its button is not on the level map's screen"),
              std::string::npos)
        << text.str();
}

} // namespace
