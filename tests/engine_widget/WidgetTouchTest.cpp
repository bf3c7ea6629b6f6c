// Touches on widgets as a player gives them: which widget claims, the events it gets, disabled widgets,
// the UI layer against other handlers, the pressed zoom, sliders and check boxes.
#include "WidgetTestSupport.h"

using namespace eng;
using ::testing::ElementsAre;
using widgettest::Catcher;
using widgettest::recordTo;
using widgettest::WidgetTest;

namespace {

// World centres of fixture widgets (see UI/Dialog_UI.ExportJson).
const Vec2 kMenuButton(360.f, 440.f);    // 100 x 40
const Vec2 kRestartButton(360.f, 540.f); // disabled in the file
const Vec2 kResumeButton(360.f, 640.f);  // pressed zoom off
const Vec2 kCheckBox(210.f, 890.f);      // 32 x 32
constexpr float kSliderLeft = 260.f;     // 200 x 20 bar centred on y 790
constexpr float kSliderY = 790.f;

} // namespace

TEST_F(WidgetTest, ButtonGetsEndedWhenReleasedInsideAndCanceledWhenReleasedOutside) {
    UILayer* layer = showDialog();
    auto* button = dynamic_cast<Button*>(layer->getWidgetByName("btn_menu"));
    ASSERT_NE(button, nullptr);
    std::vector<std::string> events;
    button->addTouchEventListener(recordTo(&events));

    touches().touchBegan(0, kMenuButton);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getShownPicture(), button->getPressedPicture());
    touches().touchMoved(0, kMenuButton + Vec2(30.f, 0.f));
    touches().touchEnded(0, kMenuButton + Vec2(30.f, 0.f));
    EXPECT_THAT(events, ElementsAre("BEGAN", "MOVED", "ENDED"));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getShownPicture(), button->getNormalPicture());

    // Dragged off the button: the highlight goes, and the release is a cancel.
    events.clear();
    touches().touchBegan(0, kMenuButton);
    touches().touchMoved(0, kMenuButton + Vec2(0.f, 100.f));
    EXPECT_FALSE(button->isHighlighted());
    touches().touchEnded(0, kMenuButton + Vec2(0.f, 100.f));
    EXPECT_THAT(events, ElementsAre("BEGAN", "MOVED", "CANCELED"));

    // Interrupted by the system.
    events.clear();
    touches().touchBegan(0, kMenuButton);
    touches().touchCancelled(0, kMenuButton);
    EXPECT_THAT(events, ElementsAre("BEGAN", "CANCELED"));

    // Disabled while the finger is down: no ENDED, so the button does not act.
    events.clear();
    touches().touchBegan(0, kMenuButton);
    button->setEnabled(false);
    touches().touchEnded(0, kMenuButton);
    EXPECT_THAT(events, ElementsAre("BEGAN", "CANCELED"));
}

TEST_F(WidgetTest, DisabledWidgetGetsNothingAndTheTouchFallsThroughToLowerHandlers) {
    UILayer* layer = showDialog(-1280);
    Catcher* below = Catcher::create(-128); // a menu-like handler asked after the dialog
    director()->getRunningScene()->addChild(below);
    auto* restart = dynamic_cast<Button*>(layer->getWidgetByName("btn_restart"));
    ASSERT_NE(restart, nullptr);
    std::vector<std::string> events;
    restart->addTouchEventListener(recordTo(&events));
    EXPECT_EQ(restart->getShownPicture(), restart->getDisabledPicture());

    tap(kRestartButton);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(below->began, 1);

    // Enabled, the dialog claims and swallows: the handler below sees nothing.
    restart->setEnabled(true);
    EXPECT_EQ(restart->getShownPicture(), restart->getNormalPicture());
    tap(kRestartButton);
    EXPECT_THAT(events, ElementsAre("BEGAN", "ENDED"));
    EXPECT_EQ(below->began, 1);

    // A disabled parent switches off everything inside it; a widget that is not touch-enabled, or is
    // hidden, lets the touch through as well.
    events.clear();
    layer->getWidgetByName("paused_panel")->setEnabled(false);
    tap(kRestartButton);
    layer->getWidgetByName("paused_panel")->setEnabled(true);
    restart->setTouchEnabled(false);
    tap(kRestartButton);
    restart->setTouchEnabled(true);
    layer->setVisible(false);
    tap(kRestartButton);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(below->began, 4);

    // Empty parts of the dialog are not widgets that take touches.
    layer->setVisible(true);
    tap(Vec2(600.f, 100.f));
    EXPECT_EQ(below->began, 5);
}

TEST_F(WidgetTest, TopmostWidgetUnderTheFingerClaimsChildrenBeforeParentsHigherZFirst) {
    Scene* scene = runScene();
    UILayer* layer = UILayer::create();
    Layout* panel = Layout::create();
    panel->setName("panel");
    panel->setSize(Size(400.f, 400.f));
    panel->setTouchEnabled(true); // a modal panel: swallows touches between its buttons
    Button* low = Button::create("UI/btn_normal.png");
    low->setName("low");
    low->setPosition(Vec2(200.f, 200.f));
    Button* high = Button::create("UI/btn_normal.png");
    high->setName("high");
    high->setPosition(Vec2(230.f, 200.f)); // overlaps "low" on x 180..250
    panel->addChild(high, 5);
    panel->addChild(low, 1); // added later but lower in z
    layer->addWidget(panel);
    scene->addChild(layer);

    std::vector<std::string> claims;
    for (Widget* w : {static_cast<Widget*>(panel), static_cast<Widget*>(low), static_cast<Widget*>(high)})
        w->addTouchEventListener([&claims](Ref* sender, TouchEventType type) {
            if (type == TouchEventType::BEGAN) claims.push_back(static_cast<Widget*>(sender)->getName());
        });
    tap(Vec2(220.f, 200.f)); // on both buttons
    tap(Vec2(160.f, 200.f)); // only on "low"
    tap(Vec2(50.f, 50.f));   // on the panel only
    EXPECT_THAT(claims, ElementsAre("high", "low", "panel"));
    EXPECT_EQ(layer->findWidgetAt(Vec2(500.f, 500.f)), nullptr);
}

TEST_F(WidgetTest, PressedZoomGrowsThePicturesWhilePressedUnlessSwitchedOff) {
    UILayer* layer = showDialog();
    auto* menu = dynamic_cast<Button*>(layer->getWidgetByName("btn_menu"));
    auto* resume = dynamic_cast<Button*>(layer->getWidgetByName("btn_resume"));
    ASSERT_TRUE(menu && resume);

    touches().touchBegan(0, kMenuButton);
    frames(3); // 0.05 s
    EXPECT_FLOAT_EQ(menu->getPictureScale(), Button::kPressedZoom);
    EXPECT_FLOAT_EQ(menu->getScale(), 1.f); // the game's own press feedback scales the widget itself
    touches().touchEnded(0, kMenuButton);
    frames(3);
    EXPECT_FLOAT_EQ(menu->getPictureScale(), 1.f);

    touches().touchBegan(0, kResumeButton); // switched off in the file
    frames(3);
    EXPECT_FLOAT_EQ(resume->getPictureScale(), 1.f);
    touches().touchEnded(0, kResumeButton);

    menu->setPressedActionEnabled(false);
    touches().touchBegan(0, kMenuButton);
    frames(3);
    EXPECT_FLOAT_EQ(menu->getPictureScale(), 1.f);
    touches().touchEnded(0, kMenuButton);
}

TEST_F(WidgetTest, SliderPercentFollowsTheFingerAndReportsEachChange) {
    UILayer* layer = showDialog();
    auto* slider = dynamic_cast<Slider*>(layer->getWidgetByName("music_slider"));
    ASSERT_NE(slider, nullptr);
    std::vector<int> reported;
    std::vector<std::string> events;
    slider->addEventListenerSlider([&reported](Ref* sender, SliderEventType type) {
        EXPECT_EQ(type, SliderEventType::PERCENT_CHANGED);
        reported.push_back(static_cast<Slider*>(sender)->getPercent());
    });
    slider->addTouchEventListener(recordTo(&events));

    touches().touchBegan(0, Vec2(kSliderLeft + 102.f, kSliderY));         // 51 %
    touches().touchMoved(0, Vec2(kSliderLeft + 102.4f, kSliderY + 30.f)); // still 51 %: no report
    touches().touchMoved(0, Vec2(kSliderLeft + 99.2f, kSliderY + 30.f));  // 49.6 % rounds to 50
    touches().touchMoved(0, Vec2(kSliderLeft + 98.f, kSliderY + 30.f));   // 49 %, off the bar vertically
    touches().touchMoved(0, Vec2(kSliderLeft + 500.f, kSliderY));         // past the end
    touches().touchMoved(0, Vec2(kSliderLeft - 50.f, kSliderY));          // before the start
    touches().touchEnded(0, Vec2(kSliderLeft - 50.f, kSliderY));
    EXPECT_THAT(reported, ElementsAre(51, 50, 49, 100, 0));
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_THAT(events, ElementsAre("BEGAN", "MOVED", "MOVED", "MOVED", "MOVED", "MOVED", "CANCELED"));
    EXPECT_FLOAT_EQ(slider->getThumbPicture()->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(slider->getProgressPicture()->getCropFraction(), 0.f);

    // Set by code: no report, the fill and the thumb follow.
    slider->setPercent(20);
    EXPECT_FLOAT_EQ(slider->getThumbPicture()->getPositionX(), 40.f);
    EXPECT_FLOAT_EQ(slider->getProgressPicture()->getCropFraction(), 0.2f);
    EXPECT_EQ(reported.size(), 5u);
}

TEST_F(WidgetTest, CheckBoxTogglesOnATapReleasedOverIt) {
    UILayer* layer = showDialog();
    auto* box = dynamic_cast<CheckBox*>(layer->getWidgetByName("CheckBox_sound"));
    ASSERT_NE(box, nullptr);
    std::vector<std::string> log;
    box->addEventListenerCheckBox([&log](Ref*, CheckBoxEventType type) {
        log.push_back(type == CheckBoxEventType::SELECTED ? "selected" : "unselected");
    });
    box->addTouchEventListener(recordTo(&log));

    tap(kCheckBox);
    EXPECT_TRUE(box->getSelectedState());
    EXPECT_TRUE(box->isCrossShown());
    tap(kCheckBox);
    EXPECT_FALSE(box->getSelectedState());
    EXPECT_FALSE(box->isCrossShown());
    EXPECT_THAT(log, ElementsAre("BEGAN", "selected", "ENDED", "BEGAN", "unselected", "ENDED"));

    // Released elsewhere: nothing changes.
    log.clear();
    touches().touchBegan(0, kCheckBox);
    touches().touchEnded(0, kCheckBox + Vec2(100.f, 0.f));
    EXPECT_FALSE(box->getSelectedState());
    EXPECT_THAT(log, ElementsAre("BEGAN", "CANCELED"));

    box->setSelectedState(true); // by code: no event
    EXPECT_TRUE(box->isCrossShown());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WidgetTest, ListenerMayRemoveItsWholeLayoutDuringTheEvent) {
    UILayer* layer = showDialog();
    Widget* menu = layer->getWidgetByName("btn_menu");
    int ended = 0;
    menu->addTouchEventListener([layer, &ended](Ref*, TouchEventType type) {
        if (type != TouchEventType::ENDED) return;
        ++ended;
        layer->removeFromParent();
    });
    tap(kMenuButton);
    frames(2); // the layer and its widgets are freed at the end of the frame
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
    tap(kMenuButton); // nobody there any more
    EXPECT_EQ(ended, 1);
}
