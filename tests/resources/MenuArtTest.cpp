// The shipped main menu and level map top bar: the layouts the menu screens build from, with every
// widget the screens look up by name, of the kind they cast it to and with the tag they act on.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Engine.h"
#include "LayoutArtSupport.h"
#include "widget/Widgets.h"

namespace {

constexpr const char* kMainMenu = "UI/Main_UI.ExportJson";
constexpr const char* kLevelBar = "UI/Level_UI.ExportJson";

using layoutart::Kind;
using layoutart::Wanted;

class MenuArt : public layoutart::LayoutArtTest {};

TEST_F(MenuArt, EveryWidgetTheMenuScreensLookUpIsThereWithItsKindAndTagAndNoWarnings) {
    const Wanted wanted[] = {
        {kMainMenu, "btn_play", Kind::Button, 19991},
        {kMainMenu, "btn_like", Kind::Button, 19993},
        {kMainMenu, "btn_share", Kind::Button, 19995},
        {kMainMenu, "CheckBox_sound", Kind::CheckBox, 19998},
        {kMainMenu, "CheckBox_music", Kind::CheckBox, 19997},
        {kLevelBar, "btn_back", Kind::Button, 1981},
        {kLevelBar, "btn_coins", Kind::Button, 199982},
        {kLevelBar, "btn_FreeCoins", Kind::Button, 199982},
        {kLevelBar, "AtlasLabel_coins", Kind::Atlas, -1},
        {kLevelBar, "btn_add", Kind::Any, -1},
    };
    for (const Wanted& w : wanted) {
        eng::Widget* widget = expectWanted(w);
        if (!widget) continue;
        EXPECT_TRUE(widget->isVisible());
    }
    EXPECT_EQ(warnings(), "");
}

TEST_F(MenuArt, TheSwitchesShowTheCrossOnlyWhileSelectedThatIsWhileTheSettingIsOff) {
    ASSERT_NE(load(kMainMenu), nullptr) << warnings();
    for (const char* name : {"CheckBox_sound", "CheckBox_music"}) {
        SCOPED_TRACE(name);
        auto* box = dynamic_cast<eng::CheckBox*>(find(name));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->getSelectedState()) << "the file starts with the setting on";
        EXPECT_FALSE(box->isCrossShown());
        box->setSelectedState(true);
        EXPECT_TRUE(box->isCrossShown()) << "an off setting must show its red cross";
        EXPECT_GT(box->getSize().width, 0.f);
    }
    EXPECT_EQ(warnings(), "");
}

TEST_F(MenuArt, TheRateButtonGivesThePromotionIconARealSizeAndTheBarButtonsRestWhereTheirPressReturns) {
    ASSERT_NE(load(kMainMenu), nullptr) << warnings();
    // The promotion icon is as high as "btn_like" on screen and placed from its y.
    eng::Widget* like = find("btn_like");
    ASSERT_NE(like, nullptr);
    EXPECT_GT(like->getSize().height * like->getScale(), 60.f);
    EXPECT_GT(like->getPosition().y, 0.f);

    ASSERT_NE(load(kLevelBar), nullptr) << warnings();
    // The level list scrolls under the bar: the root covers the screen and takes no touches.
    EXPECT_EQ(root_->getSize(), eng::Size(720.f, 1280.f));
    EXPECT_FALSE(root_->isTouchEnabled());
    // The press feedback lets tag 199982 go back to 0.8, the back button to 1.
    EXPECT_FLOAT_EQ(find("btn_coins")->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(find("btn_FreeCoins")->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(find("btn_back")->getScale(), 1.f);
    EXPECT_EQ(warnings(), "");
}

} // namespace
