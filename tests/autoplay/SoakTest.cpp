// The soak mode of the autoplayer, run as it is run for the memory figures: the built program, one
// process going through the game's screens by touches, on real levels and a real store.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "../support/ResourceCopy.h"
#include "../support/TempDir.h"
#include "ToolRun.h"

namespace {

using testsupport::ToolRun;

ToolRun run(const std::string& args) {
    return testsupport::runTool(std::string(SHOOTPOP_AUTOPLAY) + " " + args);
}

int member(const rapidjson::Value& v, const char* key) {
    return v.IsObject() && v.HasMember(key) && v[key].IsInt() ? v[key].GetInt() : 0;
}

// The fixture levels (tests/fixtures/autoplay/Level): 1 is won in a few shots, 2 never, 3 by a drop. A
// new player has no coins here, so the first continue bought goes through the coin shop.
const std::string& fixtureResources() {
    static testsupport::TempDir dir("soak-res");
    static const std::string root =
        testsupport::makeResourceCopy(dir, "autoplay/Level", [](rapidjson::Document& config) {
            config["levelCount"].SetInt(3);
            config["initgold"].SetInt(0);
        });
    return root;
}

// A level that cannot be won: the player replays it, takes continues (buying coins for them in the
// shop) and declines them, goes back to the map and plays another level before trying it again with
// the five-more-shots booster, bought when none is left. The same seed gives the same soak whatever
// the number of jobs.
TEST(AutoplaySoak, AStuckPlayerReplaysContinuesBuysAndGoesBackToTheMap) {
    const std::string args = "--resources " + fixtureResources() + " --soak 10 --memory-every 0 --json";
    const ToolRun one = run(args + " -j 1");
    ASSERT_EQ(one.status, 0) << one.all;
    rapidjson::Document r;
    r.Parse(one.out.c_str());
    ASSERT_TRUE(r.IsObject()) << one.out;
    EXPECT_STREQ(r["error"].GetString(), "");
    EXPECT_EQ(member(r, "levels"), 10);
    EXPECT_EQ(member(r, "wins") + member(r, "losses"), 10);
    EXPECT_GE(member(r, "wins"), 2) << "level 1, first and again between the tries at level 2";
    EXPECT_GE(member(r, "losses"), 3);
    EXPECT_EQ(member(r, "highest_unlocked"), 2);
    EXPECT_GE(member(r, "continues_taken"), 1);
    EXPECT_GE(member(r, "continues_declined"), 1);
    EXPECT_GE(member(r, "boosters_ticked"), 1);
    EXPECT_GE(member(r, "coin_packs_bought"), 1);
    EXPECT_GE(member(r, "boosters_bought"), 1);
    const rapidjson::Value& moves = r["result_moves"];
    EXPECT_GE(member(moves, "next"), 1);
    EXPECT_GE(member(moves, "replay"), 2);
    EXPECT_GE(member(moves, "map"), 1);
    const rapidjson::Value& screens = r["screens"];
    for (const char* screen : {"Welcome", "ScrollLevelLayer", "LevelSelected", "ItemLayer", "LoadLevelLayer",
                               "GameLayer", "RebornBubbles", "ShopGame", "GameResult"})
        EXPECT_GE(member(screens, screen), 1) << screen;
    EXPECT_GE(member(screens, "GameResult"), 10);
    EXPECT_EQ(r["memory"].Size(), 0u);

    const ToolRun three = run(args + " -j 3");
    ASSERT_EQ(three.status, 0) << three.all;
    rapidjson::Document again;
    again.Parse(three.out.c_str());
    ASSERT_TRUE(again.IsObject()) << three.out;
    // All but the wall time.
    r.RemoveMember("seconds");
    again.RemoveMember("seconds");
    EXPECT_TRUE(r == again) << one.out << "\n" << three.out;
}

// The shipped levels from the first: won one after another, through the gift box above level 5, with
// the memory sampled as asked.
TEST(AutoplaySoak, PlaysTheShippedLevelsOnFromTheFirst) {
    const ToolRun run8 = run(std::string("--resources ") + SHOOTPOP_SOURCE_RESOURCES +
                             " --soak 8 --memory-every 4 -j 3 --json");
    rapidjson::Document r;
    r.Parse(run8.out.c_str());
    ASSERT_TRUE(r.IsObject()) << run8.all;
    EXPECT_STREQ(r["error"].GetString(), "");
    EXPECT_EQ(member(r, "levels"), 8);
    EXPECT_GE(member(r, "highest_unlocked"), 7);
    EXPECT_GE(member(r["screens"], "giftLayer"), 1);
    ASSERT_EQ(r["memory"].Size(), 2u);
    for (const auto& sample : r["memory"].GetArray()) {
        EXPECT_GT(member(sample, "vm_rss_kb"), 0);
        EXPECT_GE(member(sample, "vm_hwm_kb"), member(sample, "vm_rss_kb"));
    }
    EXPECT_EQ(member(r["memory"][1], "levels"), 8);
    // Eight levels are only the warm-up a long soak measures after, so the growth itself is not held to
    // anything here; the verdict on it is.
    const double first = member(r["memory"][0], "vm_rss_kb"), last = member(r["memory"][1], "vm_rss_kb");
    const double growth = r["growth"].GetDouble();
    EXPECT_NEAR(growth, (last - first) / first, 1e-4);
    EXPECT_EQ(run8.status, growth >= 0.05 ? 1 : 0) << run8.all;
    if (growth >= 0.05) {
        EXPECT_NE(run8.all.find("resident memory grew"), std::string::npos) << run8.all;
    }
}

TEST(AutoplaySoak, RefusesOptionsThatDoNotGoWithIt) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--soak 0", "--soak wants"},
        {"--soak 5 --level 1", "no --level"},
        {"--soak 5 --seeds 3", "no --level"},
        {"--soak 5 --memory-every -1", "--memory-every wants"},
        {"--level 1 --seeds 1 --data-dir /tmp", "--data-dir and --dump go with --soak"},
        {"--level 1 --seeds 1 --dump /tmp/x.json", "--data-dir and --dump go with --soak"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run("--resources " + fixtureResources() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.all;
        EXPECT_NE(r.all.find(c.says), std::string::npos) << c.args << "\n" << r.all;
    }
}

} // namespace
