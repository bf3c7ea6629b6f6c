// The menu dialogs through the headless director: the level start dialog's slots, buying a pack with
// exactly enough coins and one short, the gift box's odds, the coins popup in play and in the menus, and
// the loading interstitial going on to the map or to play.
#include <algorithm>

#include "../support/GameTestSupport.h"
#include "CoinsLayer.h"
#include "DesktopHost.h"
#include "ItemLayer.h"
#include "LevelSelected.h"
#include "LoadLevelLayer.h"
#include "MainScene.h"
#include "OpJni.h"
#include "SaveNotice.h"
#include "ScrollLevelLayer.h"
#include "ShopGame.h"
#include "UIUtil.h"
#include "UiConfig.h"
#include "giftLayer.h"
#include "store/KeyValueStore.h"

namespace {

// Drives the menu dialogs by touch and compares what they show with what the game data holds. A
// test opens the level map, finds a widget by name in the node tree, taps its centre and steps
// frames so that animations and scene changes can run. It then reads GlobalData, UserData and the
// dialog's own state. These are shared objects, so a test sets the coins, counts or level it
// depends on before it acts.
class DialogsTest : public gametest::GameTest {
protected:
    DialogsTest() : GameTest("dialogs", 3) {}
    // The real resources are used, so the tests take prices and kinds from UiConfig instead of
    // writing them out as numbers.
    std::string resourceRoot() const override {
        return std::string(SHOOTPOP_TEST_FIXTURES) + "/../../Resources";
    }
    void SetUp() override {
        GameTest::SetUp();
        GlobalData::sharedGlobalData();
    }
    // The reverse of the set-up order: UIUtil goes while the base class's world still stands.
    void TearDown() override {
        UIUtil::destroyInstance();
        GameTest::TearDown();
    }
    // Level 0 means that no level is picked. The wait ends as soon as the map is built, or after
    // 120 frames, so a map that never appears fails the caller's check instead of hanging the run.
    MainScene* openMap() {
        UserData::sharedUserData()->curLevel = 0;
        eng::Director::getInstance()->runWithScene(MainScene::scene(MainScene::kKindLevelMap));
        for (int n = 0; n < 120 && !(menu() && menu()->getLevelMap()); ++n) step();
        return menu();
    }
    // Null when no scene runs or the running one has no menu layer, which lets the tests also use
    // it to ask whether the menus are showing.
    MainScene* menu() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kLayerTag)) : nullptr;
    }
    // Searches depth first and does not stop at the first hit: a later match replaces an earlier
    // one. When two dialogs under the same node use one widget name, the one last in child order
    // is returned.
    static eng::Widget* widgetIn(eng::Node* node, const std::string& name) {
        eng::Widget* found = nullptr;
        if (auto* ui = dynamic_cast<eng::UILayer*>(node))
            if (eng::Widget* w = ui->getWidgetByName(name)) found = w;
        for (eng::Node* child : node->getChildren())
            if (eng::Widget* w = widgetIn(child, name)) found = w;
        return found;
    }
    // The centre is converted to world space because the tap is given in those coordinates. A
    // missing widget fails the test but ends just this helper; the calling test runs on.
    void press(eng::Node* in, const std::string& name) {
        eng::Widget* w = widgetIn(in, name);
        ASSERT_NE(w, nullptr) << name;
        const eng::Size size = w->getContentSize();
        tap(w->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f)));
    }
};

TEST_F(DialogsTest, TheGiftOddsFollowTheDrawsMadeSoFar) {
    // The rows sit on both sides of the limits, which fit a drop of 5 per draw made: 20 and 80 at
    // first, a lower limit of 15 after one draw, 0 and 60 after four. From the fourth draw on,
    // even 0 gives 3 bubbles.
    const struct {
        int c, before, bubbles;
    } cases[] = {{19, 0, 1}, {20, 0, 3}, {79, 0, 3}, {80, 0, 5}, {14, 1, 1},
                 {15, 1, 3}, {0, 4, 3},  {59, 4, 3}, {60, 4, 5}, {98, 9, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(giftLayer::giftFor(c.c, c.before), c.bubbles) << c.c << " after " << c.before;
}

TEST_F(DialogsTest, AnEmptySlotLeadsToThePurchaseAndAPackNeedsItsWholePrice) {
    GlobalData* global = GlobalData::sharedGlobalData();
    ASSERT_NE(openMap(), nullptr);
    ScrollLevelLayer* map = menu()->getLevelMap();
    const int kind = UiConfig::getInstance()->selectedskill.first;
    // With none owned, pressing the slot leads to the purchase instead of ticking it.
    global->SetXXSkillNum(kind, 0);
    map->addSelectedLayer();
    ASSERT_NE(map->getSelectedDialog(), nullptr);
    step(60);
    press(map, "selected_skill1_pic");
    step(10);
    EXPECT_EQ(map->getSelectedDialog(), nullptr) << "the start dialog makes way";
    EXPECT_EQ(global->getBuySkillType(), kind);
    ItemLayer* shop = nullptr;
    for (eng::Node* child : map->getChildren())
        if (auto* d = dynamic_cast<ItemLayer*>(child)) shop = d;
    ASSERT_NE(shop, nullptr) << "the purchase dialog for the empty kind";
    step(60);

    // The first pack's price, one coin short: refused; exactly: bought.
    const SKILLIT& pack = UiConfig::getInstance()->skillitems[size_t(kind)].param[0];
    global->SetUserGold(pack.goldnumber - 1);
    // The coins were changed behind the open dialog, so it has to be refreshed before the press.
    shop->refreshShow();
    press(map, "btn_buy_1");
    EXPECT_FALSE(shop->isBought());
    EXPECT_EQ(global->GetXXSkillNum(kind), 0);
    global->SetUserGold(pack.goldnumber);
    shop->refreshShow();
    press(map, "btn_buy_1");
    EXPECT_TRUE(shop->isBought());
    EXPECT_EQ(global->GetXXSkillNum(kind), pack.beishunumber);
    // Exactly 0 shows that the whole price was taken, and taken once.
    EXPECT_EQ(global->GetUserGold(), 0);
    // Its closing reopens the level start dialog with the new count.
    step(60);
    ASSERT_NE(map->getSelectedDialog(), nullptr);
    EXPECT_EQ(static_cast<LevelSelected*>(map->getSelectedDialog())->getCount(0), pack.beishunumber);
}

TEST_F(DialogsTest, TickedSlotsAreTakenIntoTheLevelThroughTheInterstitial) {
    GlobalData* global = GlobalData::sharedGlobalData();
    ASSERT_NE(openMap(), nullptr);
    ScrollLevelLayer* map = menu()->getLevelMap();
    // Set after openMap, which puts the level back to 0.
    UserData::sharedUserData()->curLevel = 1;
    map->addSelectedLayer();
    auto* start = static_cast<LevelSelected*>(map->getSelectedDialog());
    ASSERT_NE(start, nullptr);
    step(60);
    const int kind2 = start->getKind(1);
    const int owned = start->getCount(1);
    // A slot with nothing owned would open the purchase, so the ticks below need at least one in
    // stock.
    ASSERT_GT(owned, 0);
    press(map, "selected_skill2_pic");
    press(map, "selected_skill3_pic");
    press(map, "selected_skill3_pic");
    EXPECT_TRUE(start->getTick(1));
    EXPECT_FALSE(start->getTick(2)) << "ticked twice: not taken";
    press(map, "level_start_bt");
    // The interstitial takes about 120 frames; 300 leaves room for the dialog to close first.
    for (int n = 0; n < 300 && !board(); ++n) step();
    ASSERT_NE(board(), nullptr) << "the level is played after the interstitial";
    EXPECT_EQ(global->GetXXSkillNum(kind2), owned - 1);
    EXPECT_TRUE(layer()->getAddBubbleTool()) << "slot 2's tick reached the play layer";
    EXPECT_FALSE(layer()->getDoubleScore());
}

// A pack pressed in the coin shop over the map, with the desktop host approving, declining or having no
// store: approved coins reach the map's label and the store; otherwise nothing changes and a strip over
// the screen says why.
TEST_F(DialogsTest, AShopPurchaseReachesTheMapAndTheStoreOnlyWhenTheHostApprovesIt) {
    // The notice also decides the expected coins: null stands for an approved purchase, a text for
    // one that changes nothing.
    const struct {
        host::PurchaseAnswer answer;
        const char* notice; // null: no strip
    } cases[] = {{host::PurchaseAnswer::Approve, nullptr},
                 {host::PurchaseAnswer::Decline, ShopGame::kCancelledText},
                 {host::PurchaseAnswer::Unavailable, ShopGame::kUnavailableText}};
    GlobalData* global = GlobalData::sharedGlobalData();
    const int packCoins = UiConfig::getInstance()->shop.at(0).goldnumber;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        restart();
        host::DesktopHostSettings settings;
        settings.purchase = c.answer;
        host::DesktopHost desktop("");
        desktop.setSettings(settings);
        host::setHost(&desktop);
        // Put back for each answer, since the approved case leaves 100 plus the pack. The flush
        // makes the store start from the same 100.
        global->SetUserGold(100);
        eng::KeyValueStore::getInstance()->flush();
        ASSERT_NE(openMap(), nullptr);
        ScrollLevelLayer* map = menu()->getLevelMap();
        map->addChild(ShopGame::create(), 30);
        step(60);
        press(map, "btn_buy_0.99");
        step(150); // the shop's "Remove", then the host's answer a second later
        // The desktop host is local to this pass, so the global pointer must be cleared before it
        // goes out of scope.
        host::setHost(nullptr);
        const int expected = c.notice ? 100 : 100 + packCoins;
        EXPECT_EQ(global->GetUserGold(), expected);
        EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), expected) << "as the store holds it";
        eng::Widget* label = widgetIn(map, "AtlasLabel_coins");
        ASSERT_NE(dynamic_cast<eng::AtlasLabel*>(label), nullptr);
        EXPECT_EQ(static_cast<eng::AtlasLabel*>(label)->getStringValue(), std::to_string(expected));
        // The strip hangs on the running scene, not on the map, so it is looked up there by name.
        eng::Node* strip =
            eng::Director::getInstance()->getRunningScene()->getChildByName(ShopGame::kPurchaseNoticeName);
        if (!c.notice) {
            EXPECT_EQ(strip, nullptr);
            // An approved purchase has no strip to read, so its case ends here.
            continue;
        }
        ASSERT_NE(strip, nullptr);
        std::string shown;
        for (eng::Node* child : strip->getChildren())
            if (auto* text = dynamic_cast<eng::Label*>(child)) shown = text->getString();
        EXPECT_EQ(shown, c.notice);
    }
}

TEST_F(DialogsTest, TheCoinsPopupCreditsInPlayAndInTheMenusOnly) {
    GlobalData* global = GlobalData::sharedGlobalData();
    ASSERT_NE(openMap(), nullptr);
    const int before = global->GetUserGold();
    // The popup takes its amount from this static, so it is set before the popup is shown.
    OpJni::_coinsReward = 40;
    CoinsLayer::showOnRunningScene();
    step(40);
    EXPECT_EQ(global->GetUserGold(), before + 40) << "credited on the map";
    // A scene with neither the menus nor play: shown, not credited.
    eng::Director::getInstance()->replaceScene(LoadLevelLayer::scene());
    step(2);
    CoinsLayer::showOnRunningScene();
    // Together with the 2 frames above this makes 42, well inside the interstitial's two seconds,
    // so its scene is still the running one when the coins are checked.
    step(40);
    EXPECT_EQ(global->GetUserGold(), before + 40);
}

TEST_F(DialogsTest, TheInterstitialGoesToTheMapOrToPlayAfterTwoSeconds) {
    GlobalData* global = GlobalData::sharedGlobalData();
    UserData::sharedUserData()->curLevel = 2;
    // True sends the interstitial to the map. The flag is used up on the way, so the second run
    // below, which does not set it, goes to play.
    global->setGiftOrGame(true);
    eng::Director::getInstance()->runWithScene(LoadLevelLayer::scene());
    // At 60 frames a second, 110 frames are 1.83 s, still before the change; the next 15 make 2.08
    // s, just after it.
    step(110);
    EXPECT_EQ(menu(), nullptr);
    step(15);
    ASSERT_NE(menu(), nullptr) << "to the map";
    EXPECT_FALSE(global->getGiftOrGame());
    eng::Director::getInstance()->replaceScene(LoadLevelLayer::scene());
    for (int n = 0; n < 150 && !board(); ++n) step();
    ASSERT_NE(board(), nullptr) << "to play";
    EXPECT_EQ(board()->getLevel(), 2);
}

} // namespace
