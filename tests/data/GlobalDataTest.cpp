// The shared state: first-run seeding, the coin and booster caches, and coin-pack purchases.
#include "DataTestSupport.h"

#include "notify/NotificationCenter.h"

#include <cctype>
#include <functional>

namespace {

// Five packs, two first-run booster grants, 100 starting coins.
constexpr const char* kConfig = R"({
  "debug": false, "initgold": 100, "levelCount": 4,
  "initskill": [{"skillth": 0, "num": 2}, {"skillth": 3, "num": 5}],
  "shop": [{"goldnumber": 100}, {"goldnumber": 600}, {"goldnumber": 1300}, {"goldnumber": 2800},
           {"goldnumber": 7500}]
})";

// ShopTest expects the path of the "buy" record as the one effect played, so that path and the
// test must change together.
constexpr const char* kSounds = R"({"soundUrl": [
  {"open": true, "name": "bgm", "path": "sound/bgm.ogg", "timepiece": 60},
  {"open": true, "name": "btn", "path": "sound/btn.wav", "timepiece": 0.1},
  {"open": true, "name": "buy", "path": "sound/buy.wav", "timepiece": 0.8}]})";

// SetUp only lays out files and starts no GlobalData. A test can therefore still overwrite or
// delete a resource before its first sharedGlobalData() call, which is where the seeding happens.
class GlobalTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        install();
    }

    // The resources of a whole install.
    void install() {
        // Also used to mend a broken install in the middle of a test: writeFile overwrites each
        // file and creates missing folders again, so it works after a file was cut short or the
        // Level folder removed.
        resource("UI/ui_cfg.json", kConfig);
        resource("sound/sound.json", kSounds);
        // Three map points and three level files stand against a "levelCount" of 4 in kConfig. An
        // expected 3 therefore shows that the number came from the files or the table and not from
        // the configuration.
        resource("CSV/Point.csv", "id,x,y,c,page\n1,0,0,0,1\n2,0,0,0,1\n3,0,0,0,1\n");
        for (int level = 1; level <= 3; ++level)
            resource("Level/Level_" + std::to_string(level) + ".json", "{}");
    }

    // Every key the seeding may touch, with its stored text, for before/after comparisons.
    std::map<std::string, std::string> storedValues() {
        // The text "<absent>" keeps a missing key apart from a stored "0", so a key that is newly
        // created shows up as a change even when its value is zero.
        std::map<std::string, std::string> values;
        std::vector<std::string> keys = {"USER_GOLD", "UNLOCK_LEVEL", "DESIGN_LEVEL_NUM"};
        // Runs past the three levels and past the granted booster kinds 0 and 3, so a start that
        // writes a key for a level or kind too many is noticed as well.
        for (int i = 0; i <= 6; ++i) {
            for (const char* pattern :
                 {"LEVEL_SCORE_%d", "LEVEL_STAR_%d", "LEVEL_HIGH_SCORE_%d", "SKILL_NUM_%d"}) {
                char key[64];
                std::snprintf(key, sizeof(key), pattern, i);
                keys.push_back(key);
            }
        }
        for (const std::string& key : keys) values[key] = store().getStringForKey(key, "<absent>");
        // A boolean read alone cannot tell a stored false from no entry, so hasKey is asked first.
        for (const char* key : {"TheGameIsInited", "MUSIC_ON", "SOUND_ON"})
            values[key] = store().hasKey(key) ? (store().getBoolForKey(key) ? "true" : "false") : "<absent>";
        return values;
    }

    // Shuts the shared state down and starts it again, as a second launch would.
    void restart() {
        // The store stays open, so only stored values cross over and every cache starts empty.
        // Pointers to the data singletons taken before this call are dead afterwards and must be
        // fetched again.
        datatest::destroyDataSingletons();
        GlobalData::sharedGlobalData();
    }

    // Names of the observed notifications in the order they were posted; a name that was not
    // passed to observe() never appears here.
    std::vector<std::string> posted_;
    // The callback keeps the bare pointer, not a copy of the text, so the name has to outlive the
    // registration. The string literals passed by the tests do.
    void observe(const char* name) {
        eng::NotificationCenter::getInstance().addObserver(
            this, name, [this, name](eng::Ref*) { posted_.push_back(name); });
    }
    // The callbacks hold this fixture's address while the notification center lives on between
    // tests, so they are removed here before the fixture goes away.
    void TearDown() override {
        eng::NotificationCenter::getInstance().removeAllObservers(this);
        DataTest::TearDown();
    }
};

// Covers a first start from an empty store: values are read through both GlobalData and UserData,
// and the raw keys are checked too, because a getter's default could hide a key that was never
// written.
TEST_F(GlobalTest, FreshInstallIsSeeded) {
    GlobalData* global = GlobalData::sharedGlobalData();
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(global->getLevelFileCount(), 3);
    EXPECT_EQ(user->GetUserGold(), 100);
    EXPECT_EQ(global->GetUserGold(), 100);
    EXPECT_EQ(user->GetXXSkillNum(0), 2);
    EXPECT_EQ(user->GetXXSkillNum(3), 5);
    EXPECT_EQ(user->GetUnlockLevel(), 1);
    EXPECT_EQ(user->GetDesignLevelNum(), 3);
    // Level 0 gets its score and star keys too, although the level files start at 1.
    for (int level = 0; level <= 3; ++level) {
        EXPECT_TRUE(store().hasKey("LEVEL_SCORE_" + std::to_string(level)));
        EXPECT_TRUE(store().hasKey("LEVEL_STAR_" + std::to_string(level)));
        EXPECT_EQ(user->GetLevelScore(level), 0);
    }
    // The upper end of the seeding: three level files give keys 0 to 3, and the "levelCount" of 4
    // adds none.
    EXPECT_FALSE(store().hasKey("LEVEL_SCORE_4"));
    EXPECT_TRUE(store().getBoolForKey("TheGameIsInited"));
    EXPECT_TRUE(store().getBoolForKey("SOUND_ON"));
    EXPECT_TRUE(store().getBoolForKey("MUSIC_ON"));
    EXPECT_EQ(hostCalls("onEvent").size(), 1u); // the unlock event
    // Switching the music on starts it.
    EXPECT_TRUE(SoundControl::sharedSoundControl()->isMusicPlaying());
    // The launch's values before it records them.
    EXPECT_EQ(global->getResolutionPolicy(), 5);
    EXPECT_FLOAT_EQ(global->getVisibleWidth(), 720.f);
    EXPECT_FALSE(global->getFixedHeightMode());
    EXPECT_EQ(global->getLevelPointFilePath(), "CSV/Point.csv");
}

// The first start's seeding is one durable commit, done flag included: a crash keeps all of it or none,
// and a slow disk pays for one synced write, not one a key.
TEST_F(GlobalTest, FirstStartSeedsEverythingInOneCommit) {
    // This capture must exist before the first start, since the commit line it looks for is
    // written during that start.
    testsupport::LogCapture log(eng::LogLevel::Debug);
    GlobalData::sharedGlobalData();
    // The lambda is called on the spot, which lets the filtered list be const. Only lines that
    // begin with the commit text are kept.
    const std::vector<std::string> committed = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : log.at(eng::LogLevel::Debug))
            if (line.rfind("store: committed ", 0) == 0) lines.push_back(line);
        return lines;
    }();
    // A fatal check, because the loop below reads committed[0].
    ASSERT_EQ(committed.size(), 1u) << log.joinedAtLeast(eng::LogLevel::Debug);
    // The names are searched with their quotes, so a key cannot be found merely as a part of a
    // longer one.
    for (const char* key :
         {"\"LEVEL_SCORE_0\"", "\"LEVEL_STAR_3\"", "\"USER_GOLD\"", "\"SKILL_NUM_3\"", "\"UNLOCK_LEVEL\"",
          "\"DESIGN_LEVEL_NUM\"", "\"TheGameIsInited\"", "\"SOUND_ON\"", "\"MUSIC_ON\""})
        EXPECT_NE(committed[0].find(key), std::string::npos) << key << " not in: " << committed[0];
}

// Each value is first moved away from its seed: 42 coins instead of 100, a score of 900 instead of
// 0, music off instead of on. A second seeding or a reset to defaults would then show in the
// comparison.
TEST_F(GlobalTest, SecondStartChangesNothingStored) {
    GlobalData::sharedGlobalData();
    GlobalData::sharedGlobalData()->SetUserGold(42);
    UserData::sharedUserData()->SetLevelScore(2, 900);
    SoundControl::sharedSoundControl()->SetIsMusicOn(false);
    const auto before = storedValues();
    restart();
    EXPECT_EQ(storedValues(), before);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 42);
}

// Only the point table grows, from 3 rows to 5; the level files stay at 3. The designed count
// follows the table on the next start, while the per-level keys are left as the first seeding made
// them.
TEST_F(GlobalTest, GrownLevelMapRaisesTheDesignedCountOnly) {
    GlobalData::sharedGlobalData();
    resource("CSV/Point.csv", "id,x,y,c,page\n1,0,0,0,1\n2,0,0,0,1\n3,0,0,0,1\n4,0,0,0,1\n5,0,0,0,1\n");
    restart();
    EXPECT_EQ(UserData::sharedUserData()->GetDesignLevelNum(), 5);
    EXPECT_FALSE(store().hasKey("LEVEL_SCORE_5")); // no second seeding
}

TEST_F(GlobalTest, DebugUnlocksEveryLevelThatExistsOnEveryStart) {
    resource("UI/ui_cfg.json", R"({"debug": true, "initgold": 1})");
    GlobalData::sharedGlobalData(); // 3 level files, 3 designed levels
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 3);
    // Lowered by hand so that the 3 expected after the restart can only come from the second
    // start: the smaller of 4 files and 3 map points.
    UserData::sharedUserData()->SetUnlockLevel(1);
    resource("Level/Level_4.json", "{}");
    restart(); // 4 files now, still 3 designed levels: the smaller wins
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 3);
}

// A broken install at first start: what it does to the resources, and the warning it gives.
struct BrokenInstall {
    // Shown when a check fails, and also the source of the test's name, so it must stay different
    // from the other cases once blanks are dropped.
    const char* what;
    std::function<void(const std::filesystem::path& resources)> breakIt;
    const char* warning;
};

// GlobalTest supplies the complete install that each case then damages; the second base supplies
// GetParam() for TEST_P.
class BrokenInstallTest : public GlobalTest, public ::testing::WithParamInterface<BrokenInstall> {};

// The damage is done after SetUp and before the first start. Seeding must then write nothing at
// all, because a partial seeding marked as done would leave the player without the rest for good.
TEST_P(BrokenInstallTest, SeedingWaitsForAStartWithTheWholeInstall) {
    GetParam().breakIt(resources_.path());
    GlobalData::sharedGlobalData();
    UserData* user = UserData::sharedUserData();
    EXPECT_TRUE(warned(GetParam().warning)) << GetParam().what;
    EXPECT_FALSE(user->GetLevelDataInited());
    EXPECT_FALSE(store().hasKey("USER_GOLD"));
    EXPECT_FALSE(store().hasKey("SKILL_NUM_0"));
    EXPECT_FALSE(store().hasKey("UNLOCK_LEVEL"));
    // No key is stored at this point, so this 1 is the getter's default and not a seeded value.
    EXPECT_EQ(user->GetUnlockLevel(), 1);

    // The install is mended: the next start seeds as a first run does.
    install();
    restart();
    // The restart deleted the old object, so the pointer is fetched anew.
    user = UserData::sharedUserData();
    EXPECT_TRUE(user->GetLevelDataInited());
    EXPECT_EQ(user->GetUserGold(), 100);
    EXPECT_EQ(user->GetXXSkillNum(0), 2);
    EXPECT_EQ(user->GetXXSkillNum(3), 5);
    EXPECT_EQ(user->GetUnlockLevel(), 1);
    EXPECT_TRUE(store().hasKey("LEVEL_STAR_3"));
}

INSTANTIATE_TEST_SUITE_P(
    Installs, BrokenInstallTest,
    ::testing::Values(
        BrokenInstall{"configuration cut in half",
                      [](const std::filesystem::path& r) {
                          // The outer brace closes only at the very end of kConfig, so the first
                          // half can never be a complete document.
                          const std::string whole = kConfig;
                          datatest::writeFile(r, "UI/ui_cfg.json", whole.substr(0, whole.size() / 2));
                      },
                      "first-run seeding waits: UI/ui_cfg.json did not load"},
        BrokenInstall{"empty configuration",
                      [](const std::filesystem::path& r) { datatest::writeFile(r, "UI/ui_cfg.json", ""); },
                      "first-run seeding waits: UI/ui_cfg.json did not load"},
        BrokenInstall{"no configuration",
                      [](const std::filesystem::path& r) { std::filesystem::remove(r / "UI/ui_cfg.json"); },
                      "first-run seeding waits: UI/ui_cfg.json did not load"},
        BrokenInstall{"no level folder",
                      [](const std::filesystem::path& r) { std::filesystem::remove_all(r / "Level"); },
                      "first-run seeding waits: no level files"}),
    [](const ::testing::TestParamInfo<BrokenInstall>& info) {
        // GoogleTest does not accept blanks in a test name, so only letters and digits are kept:
        // "no level folder" becomes "nolevelfolder". The cast is needed because isalnum is
        // undefined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(GlobalTest, LateSeedingKeepsWhatThePlayerEarnedAndSeedingTwiceGivesWhatOnceGives) {
    // The empty configuration holds the seeding back, so everything stored before the restart was
    // put there by the play simulated below.
    resource("UI/ui_cfg.json", "");
    GlobalData::sharedGlobalData();
    UserData* user = UserData::sharedUserData();
    // Played on the broken install: level 1 won with three stars, boosters bought.
    user->SetLevelStarNum(1, 3);
    user->SetLevelScore(1, 4200);
    user->SetUnlockLevel(2);
    user->SetXXSkillNum(3, 9);
    user->SetUserGold(30);

    resource("UI/ui_cfg.json", kConfig);
    restart();
    user = UserData::sharedUserData();
    EXPECT_TRUE(user->GetLevelDataInited());
    EXPECT_EQ(user->GetLevelStarNum(1), 3);
    EXPECT_EQ(user->GetLevelScore(1), 4200);
    EXPECT_EQ(user->GetUnlockLevel(), 2);
    EXPECT_EQ(user->GetXXSkillNum(3), 9); // more than the grant of 5
    EXPECT_EQ(user->GetXXSkillNum(0), 2);
    EXPECT_EQ(user->GetUserGold(), 100); // the starting coins, not fewer
    EXPECT_EQ(user->GetLevelScore(2), 0);
    EXPECT_TRUE(store().hasKey("LEVEL_SCORE_2"));

    // A crash lost the done flag (it is saved with the next write): seeding again changes nothing.
    store().setBoolForKey("TheGameIsInited", false);
    // Puts the cleared flag into the store before the snapshot and the restart, so the next start
    // finds a seeded store that does not say so.
    store().flush();
    const auto before = storedValues();
    restart();
    auto after = storedValues();
    EXPECT_EQ(after["TheGameIsInited"], "true");
    // The flag is the one value allowed to differ. Its old value is put back so that the remaining
    // keys can be compared in one go.
    after["TheGameIsInited"] = before.at("TheGameIsInited");
    EXPECT_EQ(after, before);
}

// GlobalData answers from its own copy of the coins while UserData writes the stored number, so
// the two can be driven apart here to show when the copy is refreshed.
TEST_F(GlobalTest, GoldCacheIsReloadedOnlyWhileZeroOrLess) {
    GlobalData* global = GlobalData::sharedGlobalData();
    global->SetUserGold(0);
    UserData::sharedUserData()->SetUserGold(30); // written behind the cache's back
    EXPECT_EQ(global->GetUserGold(), 30);        // 0 is re-read every time
    UserData::sharedUserData()->SetUserGold(70);
    EXPECT_EQ(global->GetUserGold(), 30); // a positive cache is kept
    // The store held 70 before this call. Had -5 reached only the cache, the re-read below would
    // bring the 70 back.
    global->SetUserGold(-5);
    EXPECT_EQ(global->GetUserGold(), -5); // re-read because it is not positive
}

// The same split as for the coins, but with a separate cached number for each kind: a read fills
// it once, and a write through GlobalData updates both the cache and the store.
TEST_F(GlobalTest, BoosterCacheReadsEachKindOnceAndStoresWrites) {
    GlobalData* global = GlobalData::sharedGlobalData();
    EXPECT_EQ(global->GetXXSkillNum(0), 2);
    UserData::sharedUserData()->SetXXSkillNum(0, 9);
    EXPECT_EQ(global->GetXXSkillNum(0), 2); // cached
    global->SetXXSkillNum(0, 4);
    EXPECT_EQ(global->GetXXSkillNum(0), 4);
    global->SetXXSkillNum(8, 3); // a kind not yet asked for
    EXPECT_EQ(global->GetXXSkillNum(8), 3);
    EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(8), 3);
}

TEST_F(GlobalTest, SelectedBoostersAreTakenOnce) {
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setSlectedUiSkill(true, false, true);
    EXPECT_TRUE(global->getSlectedUiSkill3());
    // Each variable starts as the opposite of what is expected, so an output that is never written
    // fails the test.
    bool a = false, b = true, c = false;
    global->getSlectedUiSkill(&a, &b, &c);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    global->getSlectedUiSkill(&a, &b, &c);
    EXPECT_FALSE(a || b || c);
    EXPECT_FALSE(global->getSlectedUiSkill1());
    // setOpa returns the value it replaces: false on the first call, then the true that the first
    // call stored.
    EXPECT_FALSE(global->setOpa(true));
    EXPECT_TRUE(global->setOpa(false));
    global->setCurrentGainScoreandStar(1234, 2);
    int score = 0, stars = 0;
    global->getCurrentGainScoreandStar(&score, &stars);
    EXPECT_EQ(score, 1234);
    EXPECT_EQ(stars, 2);
}

// One coin pack and all the effects its purchase must have. The coins repeat the "goldnumber" of
// the matching "shop" record in kConfig, so the two must be changed together.
struct PackCase {
    const char* productId;
    int coins;
    bool adFree;
    const char* notification;
    const char* event;
};

class ShopTest : public GlobalTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(ShopTest, PurchaseReportCreditsThePack) {
    const PackCase& pack = GetParam();
    GlobalData::sharedGlobalData();
    // Registered before the purchase is reported, since a notification posted earlier would be
    // missed.
    observe(pack.notification);
    // The first start already sent an unlock event and started the music. Clearing both records
    // makes the exact counts below those of the purchase alone.
    host_.clearCalls();
    audio_->clearCalls();
    host_.firePaySucc(pack.productId); // the host's report, through the entry point
    // The total is read from the cache and then from the store, because a credit that reached only
    // one of them would be lost or stay unseen.
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 100 + pack.coins);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 100 + pack.coins);
    // The default of false lets the two small packs pass without any stored key.
    EXPECT_EQ(store().getBoolForKey("IS_ADFREE", false), pack.adFree);
    EXPECT_FALSE(UserData::sharedUserData()->getIsAdFree()); // that reads "AD_FREE"
    EXPECT_EQ(hostCalls("hideBanner").size(), pack.adFree ? 1u : 0u);
    EXPECT_EQ(posted_, (std::vector<std::string>{pack.notification}));
    EXPECT_EQ(audioCalls("playEffect"), (std::vector<std::string>{"sound/buy.wav"}));
    const std::vector<host::HostCall> events = hostCalls("onEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args, (std::vector<host::HostValue>{host::HostValue::fromString(pack.event),
                                                            host::HostValue::fromString(pack.event),
                                                            host::HostValue::fromInt(1)}));
}

// The digit at the end of the product id picks the "shop" record, counted from 1: "coins3" takes
// the third, 1300 coins. The packs from the third on also remove the advertising.
INSTANTIATE_TEST_SUITE_P(
    Packs, ShopTest,
    ::testing::Values(PackCase{"marblequay.shoot.pop.coins1", 100, false, "shop_099_msg", "shop_1"},
                      PackCase{"marblequay.shoot.pop.coins2", 600, false, "shop_499_msg", "shop_2"},
                      PackCase{"marblequay.shoot.pop.coins3", 1300, true, "shop_999_msg", "shop_3"},
                      PackCase{"marblequay.shoot.pop.coins4", 2800, true, "shop_1999_msg", "shop_4"},
                      PackCase{"marblequay.shoot.pop.coins5", 7500, true, "shop_4999_msg", "shop_5"}));

TEST_F(GlobalTest, UnknownProductChangesNothing) {
    GlobalData* global = GlobalData::sharedGlobalData();
    observe("shop_099_msg");
    host_.clearCalls();
    audio_->clearCalls();
    // One number past the last pack, an empty id, and a valid id with a trailing blank: an id has
    // to match exactly, with no trimming.
    for (const char* id : {"marblequay.shoot.pop.coins6", "", "marblequay.shoot.pop.coins1 "})
        global->ShopSuccess(id);
    EXPECT_EQ(global->GetUserGold(), 100);
    // Not even a false may be stored for a product that is not known.
    EXPECT_FALSE(store().hasKey("IS_ADFREE"));
    EXPECT_TRUE(posted_.empty());
    EXPECT_TRUE(host_.getCalls().empty());
    EXPECT_TRUE(audio_->calls().empty());
}

TEST_F(GlobalTest, PackMissingFromTheConfigurationCreditsNoCoins) {
    // Two records are left, so the third pack finds none. The warning counts records from 1, which
    // is why it names record 3.
    resource("UI/ui_cfg.json", R"({"initgold": 100, "shop": [{"goldnumber": 100}, {"goldnumber": 600}]})");
    GlobalData* global = GlobalData::sharedGlobalData();
    observe("shop_999_msg");
    global->ShopSuccess("marblequay.shoot.pop.coins3");
    EXPECT_EQ(global->GetUserGold(), 100);
    EXPECT_TRUE(warned("no \"shop\" record 3"));
    // The player paid: the rest of the purchase still holds.
    EXPECT_TRUE(store().getBoolForKey("IS_ADFREE", false));
    EXPECT_EQ(posted_.size(), 1u);
}

TEST_F(GlobalTest, FreeContinueFlagIsWiredToTheHostReward) {
    GlobalData* global = GlobalData::sharedGlobalData();
    // The test registers no reward handler itself, so the flag can only be cleared through what
    // the start of GlobalData connected to the host.
    global->setfreeFuhuo(true);
    host_.fireCoinsReward(40); // the continue is granted and the flag cleared
    EXPECT_FALSE(global->getfreeFuhuo());
}

} // namespace
