// The shipped menu dialogs: the level start dialog, the booster shop, the coin shop, the gift box and
// the free-coins dialog load without warnings and hold every widget their classes look up, of the kind
// they cast it to and with the tag they act on; their layout animations and the chest and slot-whirl
// armatures have the names the classes play.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Engine.h"
#include "LayoutArtSupport.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "widget/Widgets.h"

namespace {

constexpr const char* kLevelStart = "UI/LevelSelectUi_1.json";
constexpr const char* kBoosterShop = "UI/Item_UI.ExportJson";
constexpr const char* kCoinShop = "UI/Buy_UI.ExportJson";
constexpr const char* kGiftBox = "UI/Play_UI.ExportJson";
constexpr const char* kFreeCoins = "UI/FreeCoins_UI.ExportJson";

using layoutart::Kind;
using layoutart::Wanted;

class DialogArt : public layoutart::LayoutArtTest {};

TEST_F(DialogArt, EveryWidgetTheDialogsLookUpIsThereWithItsKindAndTagAndNoWarnings) {
    const Wanted wanted[] = {
        {kLevelStart, "skill1_bt", Kind::Button, 2051},
        {kLevelStart, "skill2_bt", Kind::Button, 2052},
        {kLevelStart, "skill3_bt", Kind::Button, 2053},
        {kLevelStart, "level_start_bt", Kind::Button, 2054},
        {kLevelStart, "level_start_close_bt", Kind::Button, 2055},
        {kLevelStart, "selected_skill1_pic", Kind::Image, 2056},
        {kLevelStart, "selected_skill2_pic", Kind::Image, 2057},
        {kLevelStart, "selected_skill3_pic", Kind::Image, 2058},
        {kLevelStart, "skill1_bt_pannel", Kind::Panel, -1},
        {kLevelStart, "skill2_bt_pannel", Kind::Panel, -1},
        {kLevelStart, "skill3_bt_pannel", Kind::Panel, -1},
        {kLevelStart, "skill1_data", Kind::Atlas, -1},
        {kLevelStart, "skill2_data", Kind::Atlas, -1},
        {kLevelStart, "skill3_data", Kind::Atlas, -1},
        {kLevelStart, "level_start_star1_2", Kind::Image, -1},
        {kLevelStart, "level_start_star2_2", Kind::Image, -1},
        {kLevelStart, "level_start_star3_2", Kind::Image, -1},
        {kLevelStart, "level_data", Kind::Atlas, -1},
        {kLevelStart, "clear_label", Kind::Text, -1},
        {kLevelStart, "selected_pic", Kind::Image, -1},
        {kBoosterShop, "item_btn_close", Kind::Button, 20011},
        {kBoosterShop, "btn_buy_1", Kind::Button, 20012},
        {kBoosterShop, "btn_buy_3", Kind::Button, 20013},
        {kBoosterShop, "btn_buy_9", Kind::Button, 20014},
        {kBoosterShop, "btn_coins", Kind::Button, 1982},
        {kBoosterShop, "btn_add", Kind::Any, -1},
        {kBoosterShop, "item_a", Kind::Image, -1},
        {kBoosterShop, "item_b", Kind::Image, -1},
        {kBoosterShop, "item_c", Kind::Image, -1},
        {kBoosterShop, "AtlasLabel_1", Kind::Atlas, -1},
        {kBoosterShop, "AtlasLabel_3", Kind::Atlas, -1},
        {kBoosterShop, "AtlasLabel_9", Kind::Atlas, -1},
        {kBoosterShop, "AtlasLabel_coins", Kind::Atlas, -1},
        {kBoosterShop, "item_text", Kind::Text, -1},
        {kCoinShop, "Panel_buy", Kind::Panel, -1},
        {kCoinShop, "buy_btn_close", Kind::Button, 2041},
        {kCoinShop, "btn_buy_0.99", Kind::Button, 2042},
        {kCoinShop, "btn_buy_4.99", Kind::Button, 2043},
        {kCoinShop, "btn_buy_9.99", Kind::Button, 2044},
        {kCoinShop, "btn_buy_19.99", Kind::Button, 2045},
        {kCoinShop, "btn_buy_49.99", Kind::Button, 2046},
        {kGiftBox, "btn_close", Kind::Button, 99},
        {kGiftBox, "btn_ADplay", Kind::Button, 100},
        {kGiftBox, "AtlasLabel_level", Kind::Atlas, -1},
        {kGiftBox, "play_panel", Kind::Panel, -1},
        {kFreeCoins, "btn_free", Kind::Button, 3001},
        {kFreeCoins, "btn_offer", Kind::Button, 3002},
        {kFreeCoins, "btn_close", Kind::Button, 3003},
    };
    for (const Wanted& w : wanted) {
        eng::Widget* widget = expectWanted(w);
        if (!widget) continue;
        if (w.kind == Kind::Button) {
            EXPECT_GT(widget->getSize().width, 0.f) << "a button needs a picture to be pressed";
        }
    }
    EXPECT_EQ(warnings(), "");
}

TEST_F(DialogArt, EachDialogHasTheLayoutAnimationsItPlays) {
    struct Played {
        const char* file;
        const char* key; // how the dialog names the file when it plays
        const char* animation;
    };
    const Played played[] = {
        {kLevelStart, "LevelSelectUi_1.json", "Add"},      {kLevelStart, "LevelSelectUi_1.json", "Remove"},
        {kBoosterShop, "Item_UI.ExportJson", "Add"},       {kBoosterShop, "Item_UI.ExportJson", "Remove"},
        {kCoinShop, "Buy_UI.ExportJson", "Add"},           {kCoinShop, "Buy_UI.ExportJson", "on"},
        {kCoinShop, "Buy_UI.ExportJson", "Remove"},        {kFreeCoins, "FreeCoins_UI.ExportJson", "Add"},
        {kFreeCoins, "FreeCoins_UI.ExportJson", "Remove"},
    };
    for (const Played& p : played) {
        SCOPED_TRACE(std::string(p.file) + " " + p.animation);
        ASSERT_NE(load(p.file), nullptr) << warnings();
        eng::LayoutAnimation* a = eng::ActionManagerEx::getInstance().getActionByName(p.key, p.animation);
        ASSERT_NE(a, nullptr);
        // The dialogs wait for the end of each one: it must end, and soon.
        EXPECT_GT(a->getLastFrame(), 0);
        EXPECT_LE(a->getDuration(), 1.5f);
    }
    EXPECT_EQ(warnings(), "");
}

TEST_F(DialogArt, TheGiftBoxChestRowSitsInsideTheBoardBetweenTheLevelAndThePlayButton) {
    ASSERT_NE(load(kGiftBox), nullptr) << warnings();
    // The gift box reads "play_panel"'s own position as a screen position, so it must hang from the
    // root; the chest row is 10 below it and its touch area half the panel's height.
    eng::Widget* row = find("play_panel");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getParent(), root_.get());
    const float chestY = row->getPosition().y - 10.f;
    EXPECT_LT(find("btn_ADplay")->getPosition().y + 60.f, chestY - 90.f);
    EXPECT_GT(find("AtlasLabel_level")->getPosition().y - 25.f, chestY + 90.f);
    EXPECT_GE(row->getSize().height / 2.f, 170.f);
    EXPECT_EQ(warnings(), "");
}

TEST_F(DialogArt, TheChestAndTheSlotWhirlHaveTheirMovementsAndTheBurstEndsWithItsEvent) {
    struct Arm {
        const char* file;
        const char* armature;
        const char* movements[3];
    };
    const Arm arms[] = {
        {"UI/GoalPic/UILevel_whirl/UILevel_whirl.ExportJson", "UILevel_whirl", {"UILevel_whirl_add"}},
        {"UI/UI/ADplay/gift/libaohe1.ExportJson", "libaohe1", {"libaohe_Static", "Lizi", "Shuaxin"}},
    };
    for (const Arm& a : arms) {
        SCOPED_TRACE(a.armature);
        ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(a.file)) << warnings();
        eng::Armature* arm = eng::Armature::create(a.armature);
        ASSERT_NE(arm, nullptr);
        for (const char* m : a.movements) {
            if (m != nullptr) {
                EXPECT_TRUE(arm->getAnimation()->hasMovement(m)) << m;
            }
        }
    }
    // The burst plays once over the opened chest; the gift box removes it on its event, so the event
    // must come, and only once the burst has been seen.
    eng::Armature* chest = eng::Armature::create("libaohe1");
    ASSERT_NE(chest, nullptr);
    int events = 0;
    int eventFrame = -1;
    chest->getAnimation()->setFrameEventCallFunc([&](eng::Bone*, const std::string&, int frame, int) {
        ++events;
        eventFrame = frame;
    });
    chest->getAnimation()->play("Lizi");
    const int duration = chest->getAnimation()->getDuration();
    for (int i = 0; i < duration + 5; ++i) chest->getAnimation()->update(1.f / 60);
    EXPECT_EQ(events, 1);
    EXPECT_GE(eventFrame, duration / 2);
    EXPECT_TRUE(chest->getAnimation()->isComplete());
    EXPECT_EQ(warnings(), "");
}

} // namespace
