// Boosters in play through their buttons (counts taken, refunded, refused, the purchase asked for) and
// the combo display stepping through the shipped combo animations.
#include "HudTestSupport.h"

#include <vector>

namespace {

using hudtest::HudTest;

TEST_F(HudTest, ABoosterButtonTakesOneAtOnceAndASecondPressOnlyPlaysItsSound) {
    MapLayer* map = startLevel(hudtest::kManyShots);
    ASSERT_NE(map, nullptr);
    GlobalData* global = GlobalData::sharedGlobalData();
    ASSERT_EQ(global->GetXXSkillNum(0), 2);
    press("main_skill1_pic");
    EXPECT_EQ(global->GetXXSkillNum(0), 1);
    EXPECT_TRUE(layer()->getSkillInUse(0));
    EXPECT_TRUE(map->getSlot1Bubble()->getIsZhaDan());
    press("main_skill1_pic");
    EXPECT_EQ(global->GetXXSkillNum(0), 1) << "the mark is set: nothing more is taken";

    // Switching to the fireball gives the bomb back and takes a fireball.
    press("main_skill2_pic");
    EXPECT_EQ(global->GetXXSkillNum(0), 2);
    EXPECT_EQ(global->GetXXSkillNum(1), 1);
    EXPECT_FALSE(layer()->getSkillInUse(0));
    EXPECT_TRUE(layer()->getSkillInUse(1));
    EXPECT_TRUE(map->getSlot1Bubble()->getIsHuoQiu());

    // A refresh without a shot makes the use final: the marks go, the count stays taken.
    layer()->reduceBubble(0);
    EXPECT_FALSE(layer()->getSkillInUse(1));
    EXPECT_EQ(global->GetXXSkillNum(1), 1);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 25);
}

TEST_F(HudTest, AnEmptyBoosterAsksForThePurchaseAndShowsItsBuyButton) {
    GlobalData* global = GlobalData::sharedGlobalData();
    global->SetXXSkillNum(2, 0);
    ASSERT_NE(startLevel(hudtest::kManyShots), nullptr);
    step();
    eng::Widget* badge = hudWidget("main_skill3num_pic");
    eng::Widget* buy = hudWidget("main_skill3_bt");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_TRUE(buy->isVisible());
    EXPECT_TRUE(hudWidget("main_skill1num_pic")->isVisible());
    EXPECT_FALSE(hudWidget("main_skill1_bt")->isVisible());

    global->setBuySkillType(-1);
    press("main_skill3_pic");
    EXPECT_FALSE(layer()->getSkillInUse(2));
    EXPECT_EQ(global->getBuySkillType(), 2) << "the purchase dialog is asked for the rainbow";

    // A purchase elsewhere shows on the next frame once the dialog reports its closing.
    global->SetXXSkillNum(2, 3);
    eng::NotificationCenter::getInstance().postNotification("buy_xn_nnn_msg");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_FALSE(buy->isVisible());
    auto* count = dynamic_cast<eng::AtlasLabel*>(hudWidget("main_skill3_num"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getStringValue(), "3");
}

TEST_F(HudTest, BoosterButtonsRefuseWhileTheBoardIsBusy) {
    MapLayer* map = startLevel(hudtest::kManyShots);
    ASSERT_NE(map, nullptr);
    shoot(eng::Vec2(360.f, 1000.f));
    ASSERT_TRUE(map->getIsReloadPending() || map->getIsReadyLock() || !map->getSlot1Bubble());
    press("main_skill1_pic");
    EXPECT_FALSE(layer()->getSkillInUse(0));
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(0), 2);
}

// What the combo display plays after each count: the number animation's movement (empty when it is
// not playing) and each character animation's.
struct ComboState {
    std::vector<std::string> numbers;
    std::vector<std::string> characters;
};

std::string playing(eng::Armature* armature) {
    if (!armature) return "";
    eng::ArmatureAnimation* animation = armature->getAnimation();
    return animation->isPlaying() ? animation->getCurrentMovementID() : "";
}

TEST_F(HudTest, TheComboDisplayStepsUpWithTheCountAndReturnsToIdle) {
    ASSERT_NE(startLevel(hudtest::kManyShots), nullptr);
    GameLayer* hud = layer();
    // Shipped display: numbers from 3, 5 and 10; words Good 2, the pop exactly at 5, Great 5, Super 9.
    const auto& numbers = hud->getComboFonts();
    const auto& words = hud->getComboArms();
    ASSERT_EQ(numbers.size(), 3u);
    ASSERT_EQ(words.size(), 4u);
    for (const COMBOARMWITHHIT& w : words) {
        ASSERT_NE(w.armature, nullptr);
        EXPECT_EQ(playing(w.armature), "add");
    }

    hud->gameComb(1);
    for (const COMBOFONTWITHHIT& n : numbers) EXPECT_EQ(playing(n.armature), "") << "below the first bound";
    for (const COMBOARMWITHHIT& w : words) EXPECT_EQ(playing(w.armature), "add");

    hud->gameComb(2);
    EXPECT_EQ(playing(words[0].armature), "comboGood_play");
    hud->gameComb(3);
    EXPECT_EQ(playing(words[0].armature), "add");
    EXPECT_EQ(playing(words[2].armature), "comboGreat_play");
    EXPECT_EQ(playing(numbers[0].armature), "comboNum_show");
    EXPECT_EQ(numbers[0].label->getString(), "3");

    hud->gameComb(5);
    EXPECT_EQ(playing(words[1].armature), "comboFX_pop_play") << "the exact record plays at 5";
    EXPECT_EQ(playing(words[2].armature), "comboGreat_play");
    EXPECT_EQ(playing(numbers[1].armature), "comboNum_show");
    hud->gameComb(6);
    EXPECT_EQ(playing(words[1].armature), "comboFX_pop_play") << "never active: it plays out";
    EXPECT_EQ(playing(words[2].armature), "add");
    EXPECT_EQ(playing(words[3].armature), "comboSuper_play");

    hud->gameComb(12);
    EXPECT_EQ(playing(numbers[2].armature), "comboNum_big") << "above every bound: the last";
    EXPECT_EQ(numbers[2].label->getString(), "12");

    hud->gameComb(0);
    for (size_t i : {0u, 2u, 3u}) EXPECT_EQ(playing(words[i].armature), "add") << i;
}

} // namespace
