// The menu scene: the main menu and the level map, driven through the headless director with touches:
// where the map opens, locked and unlocked buttons, a tap against a drag, the Back key's chain, the
// check boxes' crossed meanings and the coins after a pack.
#include <algorithm>

#include "../support/GameTestSupport.h"
#include "../support/LogCapture.h"

#include "LevelSprite.h"
#include "MainScene.h"
#include "MenuEx.h"
#include "ScrollLevelLayer.h"
#include "SoundControl.h"
#include "UIUtil.h"
#include "UiConfig.h"
#include "Welcome.h"

namespace {

std::string shippedResources() {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/../../Resources";
}

class MenuTest : public gametest::GameTest {
protected:
    MenuTest() : GameTest("menu", 3) {}
    std::string resourceRoot() const override { return shippedResources(); }

    void SetUp() override {
        GameTest::SetUp();
        GlobalData::sharedGlobalData();
    }
    void TearDown() override {
        UIUtil::destroyInstance();
        GameTest::TearDown();
    }

    /// Runs the menu scene of `kind` until its first screen is built.
    MainScene* openMenu(int kind) {
        eng::Director::getInstance()->runWithScene(MainScene::scene(kind));
        for (int n = 0; n < 120 && !(menu() && (menu()->getWelcome() || menu()->getLevelMap())); ++n) step();
        return menu();
    }
    MainScene* menu() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kLayerTag)) : nullptr;
    }
    eng::Widget* menuWidget(const std::string& name) const {
        for (eng::Node* child : menu()->getWelcome()->getChildren())
            if (auto* ui = dynamic_cast<eng::UILayer*>(child))
                if (eng::Widget* w = ui->getWidgetByName(name)) return w;
        return nullptr;
    }
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
    }
    /// Level n's button on the map (the item), or null when its row is not built.
    eng::MenuItemSprite* levelButton(int level) const {
        eng::TableView* table = menu()->getLevelMap()->getTableView();
        return dynamic_cast<eng::MenuItemSprite*>(find(table, LevelSprite::kTagFirst + level));
    }
    static eng::Node* find(eng::Node* node, int tag) {
        if (node->getTag() == tag) return node;
        for (eng::Node* child : node->getChildren())
            if (eng::Node* f = find(child, tag)) return f;
        return nullptr;
    }
    void back() { eng::Director::getInstance()->getKeypadDispatcher()->dispatchBack(); }
};

TEST_F(MenuTest, TheMapOpensOnTheLevelLastPickedOrTheUnlockedOne) {
    const float s = ScrollLevelLayer::listScale();
    const float half = 155.f * s / 2.f;
    // 30 levels: level 1 shows the top rows, 6 sits in the lower half, 30 the bottom rows.
    const struct {
        int level;
        float offset;
    } cases[] = {{1, (930.f - 155.f * 30.f) * s + half}, {6, (6 - 30 + 3) * 155.f * s + half}, {30, half}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ScrollLevelLayer::initialOffset(c.level, 30), c.offset) << c.level;
    // 100 levels: the level before the last three still sits in the lower half, the last three at the bottom.
    EXPECT_FLOAT_EQ(ScrollLevelLayer::initialOffset(97, 100), (97 - 100 + 3) * 155.f * s + half);
    EXPECT_FLOAT_EQ(ScrollLevelLayer::initialOffset(98, 100), half);

    // Coming from the main menu, no level is picked yet: the map opens on the unlocked level.
    UserData::sharedUserData()->SetUnlockLevel(6);
    UserData::sharedUserData()->curLevel = 0;
    ASSERT_NE(openMenu(MainScene::kKindLevelMap), nullptr);
    ASSERT_NE(menu()->getLevelMap(), nullptr);
    const int count = UiConfig::getInstance()->levelCount; // the shipped map
    EXPECT_FLOAT_EQ(menu()->getLevelMap()->getTableView()->getContentOffset().y,
                    ScrollLevelLayer::initialOffset(6, count));
    ASSERT_NE(levelButton(6), nullptr);
    EXPECT_TRUE(levelButton(6)->isEnabled());
    ASSERT_NE(levelButton(7), nullptr);
    EXPECT_FALSE(levelButton(7)->isEnabled()) << "locked above the unlocked level";
}

TEST_F(MenuTest, LockedButtonsShowGreyStarsExceptTheLastLevel) {
    const int last = UiConfig::getInstance()->levelCount; // the shipped map's last level
    ASSERT_GT(last, 1);
    UserData::sharedUserData()->SetUnlockLevel(1);
    UserData::sharedUserData()->curLevel = last;
    ASSERT_NE(openMenu(MainScene::kKindLevelMap), nullptr);
    ASSERT_NE(levelButton(last), nullptr);
    ASSERT_NE(levelButton(last - 1), nullptr);
    // The stars of a locked button are the item's own sprites besides its two pictures.
    auto stars = [](eng::MenuItemSprite* item) {
        int n = 0;
        for (eng::Node* child : item->getChildren())
            if (dynamic_cast<eng::Sprite*>(child) && child != item->getNormalImage() &&
                child != item->getSelectedImage())
                ++n;
        return n;
    };
    EXPECT_EQ(stars(levelButton(last - 1)), 3);
    EXPECT_EQ(stars(levelButton(last)), 0);
}

TEST_F(MenuTest, ATapOnALevelButtonStartsItButADragOfTwentyUnitsDoesNot) {
    UserData::sharedUserData()->SetUnlockLevel(5);
    ASSERT_NE(openMenu(MainScene::kKindLevelMap), nullptr);
    ASSERT_NE(levelButton(5), nullptr);
    const eng::Vec2 at = centreOf(levelButton(5));
    down(at);
    move(eng::Vec2(at.x + 20.f, at.y));
    step();
    up(eng::Vec2(at.x + 20.f, at.y));
    step(2);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->getLevelMap()->getSelectedDialog(), nullptr) << "20 units is a drag";
    down(at);
    move(eng::Vec2(at.x + 19.f, at.y));
    step();
    up(eng::Vec2(at.x + 19.f, at.y));
    step(2);
    EXPECT_EQ(UserData::sharedUserData()->curLevel, 5) << "19 units is a tap";
    // The level start dialog opens; its start button leaves through the loading interstitial.
    ASSERT_NE(menu()->getLevelMap()->getSelectedDialog(), nullptr);
    step(60);
    eng::Widget* start = nullptr;
    for (eng::Node* child : menu()->getLevelMap()->getSelectedDialog()->getChildren())
        if (auto* ui = dynamic_cast<eng::UILayer*>(child)) start = ui->getWidgetByName("level_start_bt");
    ASSERT_NE(start, nullptr);
    tap(centreOf(start));
    for (int n = 0; n < 240 && !board(); ++n) step();
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->getLevel(), 5);
}

TEST_F(MenuTest, AReleaseTheMenuNeverSawBeginIsReportedAndIgnored) {
    testsupport::LogCapture log;
    MenuEx* menuEx = MenuEx::create();
    ASSERT_NE(menuEx, nullptr);
    menuEx->onTouchEnded(eng::Touch::create(0, eng::Vec2(10.f, 10.f)));
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Assert failed: [Menu ccTouchEnded] -- invalid state"), 1);
}

TEST_F(MenuTest, BackWalksFromTheMapToTheMenuAndThenToTheHost) {
    ASSERT_NE(openMenu(MainScene::kKindLevelMap), nullptr);
    back();
    step();
    EXPECT_EQ(menu()->getLevelMap(), nullptr);
    ASSERT_NE(menu()->getWelcome(), nullptr);
    world_.fakeHost.clearCalls();
    back();
    const std::vector<std::string> calls = world_.fakeHost.getMethodNames();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "callOnBackPressed"), calls.end());
}

TEST_F(MenuTest, PlayOpensTheMapOnceAndTheSwitchesAreCrossedWhileOff) {
    SoundControl* sound = SoundControl::sharedSoundControl();
    sound->SetIsMusicOn(false); // the sound effects
    sound->SetIsSoundOn(true);  // the music
    ASSERT_NE(openMenu(MainScene::kKindMainMenu), nullptr);
    ASSERT_NE(menu()->getWelcome(), nullptr);
    auto* effects = dynamic_cast<eng::CheckBox*>(menuWidget("CheckBox_sound"));
    auto* music = dynamic_cast<eng::CheckBox*>(menuWidget("CheckBox_music"));
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(effects->getSelectedState());
    EXPECT_FALSE(music->getSelectedState());
    tap(centreOf(effects));
    step(10);
    EXPECT_TRUE(sound->GetIsMusicOn()) << "the effects switch on";
    EXPECT_FALSE(effects->getSelectedState());

    eng::Widget* play = menuWidget("btn_play");
    ASSERT_NE(play, nullptr);
    tap(centreOf(play));
    tap(centreOf(play)); // ignored while the first press runs
    step(10);
    EXPECT_EQ(menu()->getWelcome(), nullptr);
    EXPECT_NE(menu()->getLevelMap(), nullptr);
}

TEST_F(MenuTest, ACoinPackWhileTheMapIsOpenShowsTheCoinsAndPlaysTheCoin) {
    ASSERT_NE(openMenu(MainScene::kKindLevelMap), nullptr);
    ScrollLevelLayer* map = menu()->getLevelMap();
    GlobalData::sharedGlobalData()->SetUserGold(1234);
    eng::NotificationCenter::getInstance().postNotification("shop_099_msg");
    eng::Widget* label = nullptr;
    for (eng::Node* child : map->getChildren())
        if (auto* ui = dynamic_cast<eng::UILayer*>(child)) label = ui->getWidgetByName("AtlasLabel_coins");
    ASSERT_NE(dynamic_cast<eng::AtlasLabel*>(label), nullptr);
    EXPECT_EQ(static_cast<eng::AtlasLabel*>(label)->getStringValue(), "1234");
    bool coin = false;
    for (eng::Node* child : map->getChildren()) coin = coin || child->getLocalZOrder() == 1000;
    EXPECT_TRUE(coin) << "the coin animation";
}

} // namespace
