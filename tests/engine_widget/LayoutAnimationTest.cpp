// Layout animations played by name on a dialog on stage, frame by frame.
#include "WidgetTestSupport.h"

using namespace eng;
using widgettest::WidgetTest;

namespace {

constexpr const char* kFile = "Dialog_UI.ExportJson";

ActionManagerEx& animations() {
    return ActionManagerEx::getInstance();
}

} // namespace

TEST_F(WidgetTest, AnimationTweensKeyFramesAndCallsItsEndOnceAfterTheLastFrame) {
    UILayer* layer = showDialog();
    Widget* panel = layer->getWidgetByName("paused_panel");
    int ended = 0;
    LayoutAnimation* add = animations().playActionByName(kFile, "Add", [&ended] { ++ended; });
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->getLastFrame(), 18);
    EXPECT_TRUE(add->isPlaying());
    // Frame 0 shows at once, so the dialog never flashes at its resting size.
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.2f);
    EXPECT_EQ(panel->getOpacity(), 0);

    frames(6); // halfway between the key frames at 0 and 12 for scale; a third of 0..18 for opacity
    EXPECT_FLOAT_EQ(panel->getScaleY(), 0.65f);
    EXPECT_EQ(panel->getOpacity(), 85);
    frames(11);
    EXPECT_EQ(add->getCurrentFrame(), 17);
    EXPECT_EQ(ended, 0);
    frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.f);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_FALSE(add->isPlaying());
    frames(30);
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTest, EndCallbackMayRemoveTheLayoutItAnimated) {
    UILayer* layer = showDialog();
    Widget* panel = layer->getWidgetByName("paused_panel");
    int ended = 0;
    bool hiddenAtEnd = false;
    ASSERT_NE(animations().playActionByName(kFile, "Remove",
                                            [&] {
                                                ++ended;
                                                hiddenAtEnd = !panel->isVisible();
                                                layer->removeFromParent();
                                            }),
              nullptr);
    frames(5); // key frames were written out of order in the file: 0 at (110, 340), 10 at (110, -400)
    EXPECT_FLOAT_EQ(panel->getPositionY(), -30.f);
    EXPECT_TRUE(panel->isVisible());
    frames(5);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(hiddenAtEnd);
    frames(3); // the layout is freed by now
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(ended, 1);

    clearWarnings();
    EXPECT_EQ(animations().playActionByName(kFile, "Remove", [&ended] { ++ended; }), nullptr);
    EXPECT_EQ(warningsWith({kFile, "gone"}), 1);
    frames(20);
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTest, UnknownAnimationOrLayoutStartsNothingAndWarnsOnce) {
    showDialog();
    const std::pair<const char*, const char*> cases[] = {{kFile, "Nope"}, {"Never_UI.ExportJson", "Add"}};
    for (auto [file, name] : cases) {
        SCOPED_TRACE(name);
        clearWarnings();
        bool called = false;
        EXPECT_EQ(animations().playActionByName(file, name, [&called] { called = true; }), nullptr);
        frames(30);
        EXPECT_FALSE(called);
        ASSERT_EQ(warnings().size(), 1u);
        EXPECT_THAT(warnings().front(), ::testing::HasSubstr(file));
        EXPECT_THAT(warnings().front(), ::testing::HasSubstr(name));
    }
}

TEST_F(WidgetTest, StoppedOrRestartedOrRemovedAnimationSkipsItsEndCallback) {
    UILayer* layer = showDialog();
    Widget* menu = layer->getWidgetByName("btn_menu");
    int firstEnded = 0;
    int secondEnded = 0;

    // By path or by file name: the same animation. Stopping leaves the widget where it was.
    ASSERT_NE(animations().playActionByName("UI/Dialog_UI.ExportJson", "on", [&] { ++firstEnded; }), nullptr);
    frames(10);
    EXPECT_FLOAT_EQ(menu->getRotation(), 30.f);
    animations().stopActionByName(kFile, "on");
    EXPECT_FALSE(animations().getActionByName(kFile, "on")->isPlaying());
    frames(40);
    EXPECT_FLOAT_EQ(menu->getRotation(), 30.f);
    EXPECT_EQ(firstEnded, 0);

    // Played again while playing: starts over, only the latest callback runs.
    animations().playActionByName(kFile, "on", [&] { ++firstEnded; });
    frames(20);
    animations().playActionByName(kFile, "on", [&] { ++secondEnded; });
    EXPECT_FLOAT_EQ(menu->getRotation(), 0.f);
    frames(30);
    EXPECT_EQ(firstEnded, 0);
    EXPECT_EQ(secondEnded, 1);

    // The layout removed mid-run: the animation stops with it and never calls back.
    animations().playActionByName(kFile, "Add", [&] { ++firstEnded; });
    frames(5);
    layer->removeFromParent();
    frames(30);
    EXPECT_EQ(firstEnded, 0);
}

TEST_F(WidgetTest, AnimationsPlayOnTheTreeBuiltLastFromTheirFile) {
    UILayer* layer = showDialog();
    Widget* older = layer->getWidgetByName("paused_panel");
    Widget* newer = LayoutReader::getInstance().widgetFromJsonFile("UI/Dialog_UI.ExportJson");
    ASSERT_NE(newer, nullptr);
    layer->addWidget(newer);
    animations().playActionByName(kFile, "Add");
    EXPECT_FLOAT_EQ(newer->getChildByName("paused_panel")->getScaleX(), 0.2f);
    EXPECT_FLOAT_EQ(older->getScaleX(), 1.f);
}
