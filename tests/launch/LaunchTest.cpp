// The launch routine: screen fitting, first-run settings, analytics order, the menu scene.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "AppDelegate.h"
#include "Engine.h"
#include "FakeHost.h"
#include "GlobalData.h"
#include "MainScene.h"
#include "MobClickCpp.h"
#include "ProgramInfo.h"
#include "SaveNotice.h"
#include "UserData.h"

namespace fs = std::filesystem;

namespace {

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        // The program tells the engine its design screen before anything else, and so does each launch here.
        eng::setAppInfo(app::programInfo());
        // The store makes its own folder, as on a first run.
        ASSERT_FALSE(scratch_.path().empty());
        dir = scratch_.path() / "data";
        std::string error;
        ASSERT_TRUE(eng::KeyValueStore::open(dir.string(), &error)) << error;
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(SHOOTPOP_SOURCE_RESOURCES));
        umeng::MobClickCpp::reset();
        umeng::MobClickCpp::setRecordSink([this](const std::string& line) {
            rapidjson::Document d;
            d.Parse(line.c_str());
            if (d.IsObject() && d.HasMember("call")) calls.push_back(d["call"].GetString());
        });
        host::setHost(&fakeHost);
    }
    void TearDown() override {
        eng::Director::destroyInstance();
        app.reset();
        host::setHost(nullptr);
        umeng::MobClickCpp::reset();
        eng::KeyValueStore::close();
        eng::KeyValueStore::setBusyTimeout(0);
    }
    // One launch on a frame of the given pixel size.
    void launch(float width, float height) {
        eng::Director::getInstance()->setFrameSize(eng::Size(width, height));
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    // Ends a launch the way the program does, keeping the store.
    void quit() {
        eng::Director::destroyInstance();
        app.reset();
    }

    testsupport::TempDir scratch_{"launch"};
    fs::path dir;
    host::FakeHost fakeHost;
    std::unique_ptr<AppDelegate> app;
    std::vector<std::string> calls;
};

struct FitCase {
    float width, height;
    int policy;
    float visibleWidth; // the shared state's playing-field width
    bool fixedHeightMode;
    float designW, designH; // visible size in design units
};

class LaunchFit : public Launch, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LaunchFit, PicksThePolicyFromTheFrameRatio) {
    const FitCase& c = GetParam();
    launch(c.width, c.height);
    GlobalData* g = GlobalData::sharedGlobalData();
    EXPECT_EQ(g->getResolutionPolicy(), c.policy);
    EXPECT_FLOAT_EQ(g->getVisibleWidth(), c.visibleWidth);
    EXPECT_EQ(g->getFixedHeightMode(), c.fixedHeightMode);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(visible.width, c.designW, 0.01);
    EXPECT_NEAR(visible.height, c.designH, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchFit,
                         ::testing::Values(
                             // Taller than 1.6: the width is kept and the field is the frame's pixel width.
                             FitCase{1080, 1920, 4, 1080, false, 720, 1280},
                             FitCase{1080, 2340, 4, 1080, false, 720, 1560},
                             FitCase{720, 1280, 4, 720, false, 720, 1280},
                             // Exactly 1.6 and below: the height is kept and the margins are dimmed.
                             FitCase{1000, 1600, 3, 720, true, 800, 1280},
                             FitCase{1536, 2048, 3, 720, true, 960, 1280},
                             FitCase{1920, 1080, 3, 720, true, 2275.5555f, 1280}));

TEST_F(Launch, FirstRunWritesTheVolumesOnceAndASecondLaunchKeepsThePlayersValues) {
    launch(720, 1280);
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    EXPECT_TRUE(store->getBoolForKey("FIRST_TIME_VALUE", false));
    EXPECT_FLOAT_EQ(store->getFloatForKey("SOUND_VOLUME_PERCENT", -1), 50.f);
    EXPECT_FLOAT_EQ(store->getFloatForKey("MUSIC_VOLUME_PERCENT", -1), 50.f);
    store->setFloatForKey("SOUND_VOLUME_PERCENT", 20.f);
    store->setFloatForKey("MUSIC_VOLUME_PERCENT", 80.f);
    store->flush();
    quit();

    // A restart of the process: the store is reopened from its file.
    eng::KeyValueStore::close();
    std::string error;
    ASSERT_TRUE(eng::KeyValueStore::open(dir.string(), &error)) << error;
    launch(720, 1280);
    store = eng::KeyValueStore::getInstance();
    EXPECT_FLOAT_EQ(store->getFloatForKey("SOUND_VOLUME_PERCENT", -1), 20.f);
    EXPECT_FLOAT_EQ(store->getFloatForKey("MUSIC_VOLUME_PERCENT", -1), 80.f);
}

TEST_F(Launch, AnalyticsStartsBeforeLevelOneAndEachCallComesOncePerLaunch) {
    launch(720, 1280);
    // A first run unlocks level 1 while the shared state is created, which reports the player's level.
    const std::vector<std::string> expected{"doNotCallItFromYourCode", "setUserLevel", "startLevel",
                                            "finishLevel"};
    EXPECT_EQ(calls, expected);
    // The per-frame hook runs from the first frame on.
    for (int i = 0; i < 3; ++i) eng::Director::getInstance()->step(1.f / 60);
    EXPECT_EQ(umeng::MobClickCpp::getMainloopFrames(), 3u);
}

TEST_F(Launch, WakesTheHostAndRunsTheMenuSceneWithItsLoadingScreen) {
    launch(720, 1280);
    bool woke = false;
    for (const auto& name : fakeHost.getMethodNames()) woke = woke || name == "callOnRewardAwaken";
    EXPECT_TRUE(woke);
    eng::Director* director = eng::Director::getInstance();
    director->step(1.f / 60);
    ASSERT_NE(director->getRunningScene(), nullptr);
    auto* menu = dynamic_cast<MainScene*>(director->getRunningScene()->getChildByTag(MainScene::kLayerTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->getChildByTag(MainScene::kBackgroundTag), nullptr);
    EXPECT_FALSE(menu->isLoaded());
    // The preload runs at 0.2 s and the next look at the flag (0.3 s) drops the loading screen.
    for (int i = 0; i < 17; ++i) director->step(1.f / 60);
    EXPECT_TRUE(menu->isLoaded());
    EXPECT_NE(menu->getChildByTag(MainScene::kBackgroundTag), nullptr);
    for (int i = 0; i < 2; ++i) director->step(1.f / 60);
    EXPECT_EQ(menu->getChildByTag(MainScene::kBackgroundTag), nullptr);
}

// The notices named SaveNotice::kNodeName in the running scene, and whether one shows the text.
int saveNotices(bool* showsText = nullptr) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    int count = 0;
    if (!scene) return 0;
    for (eng::Node* child : scene->getChildren()) {
        if (child->getName() != SaveNotice::kNodeName) continue;
        ++count;
        for (eng::Node* part : child->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(part);
            if (label && showsText) *showsText = label->getString() == SaveNotice::kText;
        }
    }
    return count;
}

TEST_F(Launch, ThePlayerIsToldOnceWhenProgressCannotBeSavedAndItIsSavedWhenItCanBe) {
    // Stores opened from here on give up on a lock after 50 ms, so the failing saves are quick.
    eng::KeyValueStore::close();
    eng::KeyValueStore::setBusyTimeout(50);
    std::string error;
    ASSERT_TRUE(eng::KeyValueStore::open(dir.string(), &error)) << error;
    launch(720, 1280);
    eng::Director* director = eng::Director::getInstance();
    auto frames = [director](float seconds) {
        for (int i = 0; i < int(seconds * 60.f) + 2; ++i) director->step(1.f / 60);
    };
    frames(0.5f);
    EXPECT_EQ(saveNotices(), 0);
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();

    // Another program writes to the file and keeps it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "store.sqlite").string().c_str(), &other), SQLITE_OK);
    auto exec = [other](const char* sql) {
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    };
    exec("BEGIN IMMEDIATE; INSERT INTO kv VALUES('other', 5, 'x');");
    GlobalData::sharedGlobalData()->SetUserGold(1234);
    EXPECT_TRUE(store->isSaveFailing());
    director->step(1.f / 60);
    bool showsText = false;
    EXPECT_EQ(saveNotices(&showsText), 1);
    EXPECT_TRUE(showsText);
    // Later saves that fail too add nothing: the player has been told.
    UserData::sharedUserData()->SetLevelStarNum(1, 2);
    director->step(1.f / 60);
    EXPECT_EQ(saveNotices(), 1);
    frames(SaveNotice::kShowSeconds + SaveNotice::kFadeSeconds);
    EXPECT_EQ(saveNotices(), 0);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 1234);

    // The other program lets go: the game's retry saves it all without another write.
    exec("ROLLBACK");
    frames(SaveNotice::kRetrySeconds);
    EXPECT_FALSE(store->isSaveFailing());
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM kv WHERE key = 'USER_GOLD'", -1, &read, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), UserData::encode("1234"));
    sqlite3_finalize(read);

    // Failing anew tells the player anew.
    exec("BEGIN IMMEDIATE; INSERT INTO kv VALUES('other', 5, 'x');");
    GlobalData::sharedGlobalData()->SetUserGold(99);
    director->step(1.f / 60);
    EXPECT_EQ(saveNotices(), 1);
    exec("ROLLBACK");
    sqlite3_close(other);
}

TEST_F(Launch, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    launch(720, 1280);
    eng::Director* director = eng::Director::getInstance();
    director->step(1.f / 60);
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    const unsigned frames = director->getTotalFrames();
    director->step(1.f / 60);
    EXPECT_EQ(director->getTotalFrames(), frames);
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    const std::vector<std::string> tail(calls.end() - 2, calls.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"applicationDidEnterBackground", "applicationWillEnterForeground"}));
}

} // namespace
