// Touches and the Back key as a player gives them: priorities, claiming, swallowing, several fingers,
// layers that come and go, and menus.
#include <gmock/gmock.h>

#include "CoreFixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::EventLog;
using coretest::kFrame;
using ::testing::ElementsAre;

namespace {

/// A layer that logs every touch and key it gets ("A began 0", "A moved 0", ...) and claims on demand.
class Recorder : public Layer {
public:
    // The layer is ready for touches on return but hears nothing until it is added to a running
    // scene. The caller gets an autoreleased pointer, so the layer must be given to a parent or a
    // RefPtr before the frame ends.
    static Recorder* create(const std::string& name, EventLog* log, bool claims, int priority = 0,
                            bool swallows = true) {
        auto* r = new Recorder(name, log, claims);
        r->init();
        r->autorelease();
        r->setTouchPriority(priority);
        r->setSwallowsTouches(swallows);
        r->setTouchEnabled(true);
        return r;
    }
    // Logs first, then runs the hook, and reads claims last. The hook can therefore decide the
    // claim separately for each touch, and the log shows the touch even if the hook removes the
    // layer.
    bool onTouchBegan(Touch* t) override {
        note("began", t);
        if (onBegan) onBegan(t);
        return claims;
    }
    void onTouchMoved(Touch* t) override {
        note("moved", t);
        if (onMoved) onMoved(t);
    }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }
    void keyBackClicked() override {
        log_->push_back(name + " back");
        if (onBack) onBack();
    }
    void keyMenuClicked() override { log_->push_back(name + " menu"); }

    std::string name;
    bool claims;
    // Hooks are optional: an empty std::function is skipped. Each one runs after its event has
    // been logged.
    std::function<void(Touch*)> onBegan;
    std::function<void(Touch*)> onMoved;
    std::function<void()> onBack;

private:
    // Private, so that a Recorder can only be made through create(), which also initialises it and
    // hands it to the autorelease pool.
    Recorder(std::string n, EventLog* log, bool c) : name(std::move(n)), claims(c), log_(log) {}
    void note(const char* what, Touch* t) {
        log_->push_back(name + " " + what + " " + std::to_string(t->getId()));
    }
    // Not owned. The log must outlive the layer; the tests pass the fixture's own event list.
    EventLog* log_;
};

} // namespace

// B has the lowest priority number and is asked first although it was added second; it refuses, so
// it gets no move or end. A claims without swallowing, which lets C be asked. C claims and
// swallows, so D never hears of the touch.
TEST_F(CoreTest, TouchesGoByPriorityAndOnlyClaimersSeeTheRest) {
    Scene* scene = runScene();
    scene->addChild(Recorder::create("A", &events, true, 0, false)); // claims, lets others see
    scene->addChild(Recorder::create("B", &events, false, -5));      // asked first, never claims
    scene->addChild(Recorder::create("C", &events, true, 0, true));  // same priority as A, added later
    scene->addChild(Recorder::create("D", &events, true, 0));        // behind a swallowing claimer

    touches().touchBegan(0, Vec2(10.f, 10.f));
    touches().touchMoved(0, Vec2(12.f, 10.f));
    touches().touchEnded(0, Vec2(14.f, 10.f));
    touches().touchMoved(0, Vec2(16.f, 10.f)); // after the end: nobody
    EXPECT_THAT(events, ElementsAre("B began 0", "A began 0", "C began 0", "A moved 0", "C moved 0",
                                    "A ended 0", "C ended 0"));
}

TEST_F(CoreTest, EachFingerHasItsOwnIdLocationsAndClaims) {
    Scene* scene = runScene();
    Recorder* left = Recorder::create("L", &events, false);
    // Decides by side of the screen: x = 100 is below 360 and is claimed, x = 600 is not and goes
    // on to R.
    left->onBegan = [left](Touch* t) { left->claims = t->getLocation().x < 360.f; };
    scene->addChild(left);
    // Priority 10 puts this layer after L at 0, so it is asked about a finger only when L refuses
    // it.
    Recorder* all = Recorder::create("R", &events, true, 10);
    scene->addChild(all);
    std::vector<Vec2> seen;
    // Stores four vectors per move in a fixed order: current, previous, start, delta. The second
    // move therefore fills indexes 4 to 7.
    all->onMoved = [&seen](Touch* t) {
        seen.insert(seen.end(),
                    {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()});
    };

    touches().touchBegan(0, Vec2(100.f, 100.f)); // left claims and swallows
    touches().touchBegan(1, Vec2(600.f, 100.f)); // left refuses, R claims
    touches().touchMoved(1, Vec2(610.f, 120.f));
    touches().touchMoved(1, Vec2(615.f, 130.f));
    touches().touchEnded(1, Vec2(615.f, 130.f));
    touches().touchEnded(0, Vec2(100.f, 100.f));
    EXPECT_THAT(events, ElementsAre("L began 0", "L began 1", "R began 1", "R moved 1", "R moved 1",
                                    "R ended 1", "L ended 0"));
    // An ASSERT, because the lines below index into the vector and would read past its end if a
    // move were lost.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[4], Vec2(615.f, 130.f));
    EXPECT_EQ(seen[5], Vec2(610.f, 120.f));
    EXPECT_EQ(seen[6], Vec2(600.f, 100.f));
    // The delta is measured from the previous move, not from the start: 615 - 610 = 5 and 130 -
    // 120 = 10.
    EXPECT_EQ(seen[7], Vec2(5.f, 10.f));
}

// All touches happen without stepping a frame, so the autorelease pool still holds the three
// layers. That keeps the raw pointers usable while a layer has no parent.
TEST_F(CoreTest, HandlersAddedOrRemovedDuringADispatchTakeEffectSafely) {
    Scene* scene = runScene();
    Recorder* first = Recorder::create("first", &events, true, 0, false);
    Recorder* doomed = Recorder::create("doomed", &events, true, 0, false);
    Recorder* late = Recorder::create("late", &events, true, 0, false);
    scene->addChild(first);
    scene->addChild(doomed);
    // Changes the handler list in the middle of a began dispatch. late joins too late for touch 0,
    // so it has no claim on it and stays silent for its move and end as well.
    first->onBegan = [&](Touch*) {
        if (doomed->getParent()) doomed->removeFromParent(); // later in this dispatch: must not be asked
        if (!late->getParent()) scene->addChild(late);       // joins: asked from the next touch on
    };
    // Giving up touches also drops the claim on finger 0: the move is logged, but the end that
    // follows reaches nobody.
    first->onMoved = [&](Touch*) { first->setTouchEnabled(false); };

    touches().touchBegan(0, Vec2());
    touches().touchMoved(0, Vec2()); // first unregisters itself while handling it
    touches().touchEnded(0, Vec2());
    touches().touchBegan(1, Vec2());
    EXPECT_THAT(events, ElementsAre("first began 0", "first moved 0", "late began 1"));
}

TEST_F(CoreTest, LayersReceiveInputOnlyWhileRunningAndEnabled) {
    Scene* scene = runScene();
    // Held by a RefPtr because the layer spends the start and the end of the test without a
    // parent.
    RefPtr<Recorder> layer = Recorder::create("L", &events, true);
    layer->setKeypadEnabled(true);
    touches().touchBegan(0, Vec2());
    touches().touchEnded(0, Vec2());
    director()->getKeypadDispatcher()->dispatchBack();
    EXPECT_TRUE(events.empty()); // enabled but not on stage

    scene->addChild(layer.get());
    touches().touchBegan(0, Vec2());
    touches().touchEnded(0, Vec2());
    director()->getKeypadDispatcher()->dispatchBack();
    EXPECT_THAT(events, ElementsAre("L began 0", "L ended 0", "L back"));

    events.clear();
    layer->setTouchEnabled(false);
    layer->setKeypadEnabled(false);
    touches().touchBegan(0, Vec2());
    touches().touchEnded(0, Vec2());
    director()->getKeypadDispatcher()->dispatchBack();
    EXPECT_TRUE(events.empty());

    // Both inputs are switched on again while the layer is on stage, so the silence after the
    // removal can only come from leaving the scene.
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    layer->removeFromParent();
    touches().touchBegan(0, Vec2());
    director()->getKeypadDispatcher()->dispatchBack();
    EXPECT_TRUE(events.empty());
}

TEST_F(CoreTest, ALayerRemovingItsScreenInsideItsTouchHandlerStaysAliveToTheFrameEnd) {
    Scene* scene = runScene();
    Node* screen = Node::create();
    scene->addChild(screen);
    Recorder* layer = Recorder::create("L", &events, true);
    screen->addChild(layer);
    // Removes the parent rather than the layer itself, so the layer leaves the stage indirectly
    // while its own handler is still on the call stack.
    layer->onBegan = [&](Touch*) {
        screen->removeFromParent();
        layer->setTag(3); // the layer and its screen are still alive here
        // Reading the tag back proves the object is still usable, and makes the handler return
        // true. The missing "ended" then follows from the removal and not from a refused touch.
        layer->claims = layer->getTag() == 3;
    };
    touches().touchBegan(0, Vec2());
    touches().touchEnded(0, Vec2()); // removed: the claim went with the registration
    // Ends the frame that kept the two nodes alive. Neither pointer may be used after this.
    frames(1);
    touches().touchBegan(0, Vec2());
    EXPECT_THAT(events, ElementsAre("L began 0"));
}

// The false passed to create() concerns touches only; keys are not claimed, they go to one layer.
TEST_F(CoreTest, BackGoesToTheMostRecentlyRegisteredLayerOnly) {
    Scene* scene = runScene();
    Recorder* map = Recorder::create("map", &events, false);
    map->setKeypadEnabled(true);
    scene->addChild(map);
    Recorder* dialog = Recorder::create("dialog", &events, false);
    dialog->setKeypadEnabled(true);
    dialog->onBack = [dialog] { dialog->removeFromParent(); }; // closes itself
    // map is already running, so the dialog registers at once and after map. It gets the first
    // Back, closes itself, and leaves the second Back to map.
    map->addChild(dialog);

    KeypadDispatcher& keys = *director()->getKeypadDispatcher();
    EXPECT_TRUE(keys.dispatchBack());
    EXPECT_TRUE(keys.dispatchBack());
    keys.dispatchMenu();
    EXPECT_THAT(events, ElementsAre("dialog back", "map back", "map menu"));
    map->removeFromParent();
    // With no layer registered, dispatchBack reports false, which tells the caller that nobody
    // took the key.
    EXPECT_FALSE(keys.dispatchBack());
}

namespace {

/// A menu with one 40 x 20 item at (100, 100); pressed shows the "selected" sprite.
struct MenuScreen {
    // The struct owns none of these nodes; the scene keeps them alive through the menu. Once the
    // menu is removed and the frame has ended, the pointers must not be followed.
    Menu* menu = nullptr;
    MenuItemSprite* item = nullptr;
    Sprite* normal = nullptr;
    Sprite* selected = nullptr;
    int presses = 0;
};

// Returns the struct by value and installs no callback. The tests set one afterwards, so that it
// captures the caller's own struct and counts presses there.
MenuScreen makeMenu(Scene* scene, Texture* normalTex, Texture* selectedTex) {
    MenuScreen s;
    s.normal = Sprite::createWithTexture(normalTex);
    s.selected = Sprite::createWithTexture(selectedTex);
    s.item = MenuItemSprite::create(s.normal, s.selected, nullptr, nullptr);
    // The menu stays at the origin, so the item's position can be compared directly with touch
    // coordinates.
    s.item->setPosition(100.f, 100.f);
    s.menu = Menu::create(s.item, nullptr);
    scene->addChild(s.menu);
    return s;
}

} // namespace

TEST_F(CoreTest, MenuItemShowsPressedWhileTheFingerIsOnItAndFiresOnReleaseOverIt) {
    Scene* scene = runScene();
    MenuScreen s = makeMenu(scene, whiteTexture(40, 20), whiteTexture(40, 20));
    s.item->setCallback([&s](Ref* sender) {
        EXPECT_EQ(sender, s.item);
        ++s.presses;
    });
    EXPECT_EQ(s.item->getContentSize(), Size(40.f, 20.f));
    EXPECT_TRUE(s.normal->isVisible());
    EXPECT_FALSE(s.selected->isVisible());

    touches().touchBegan(0, Vec2(115.f, 105.f)); // inside (80..120, 90..110)
    EXPECT_EQ(s.menu->getSelectedItem(), s.item);
    EXPECT_FALSE(s.normal->isVisible());
    EXPECT_TRUE(s.selected->isVisible());
    // Sliding off clears the selection but keeps the claim: the menu still gets the moves, which
    // is how the next one can select the item again.
    touches().touchMoved(0, Vec2(200.f, 105.f)); // off the item
    EXPECT_EQ(s.menu->getSelectedItem(), nullptr);
    EXPECT_TRUE(s.normal->isVisible());
    touches().touchMoved(0, Vec2(85.f, 95.f)); // back on
    EXPECT_TRUE(s.selected->isVisible());
    touches().touchEnded(0, Vec2(85.f, 95.f));
    EXPECT_EQ(s.presses, 1);
    EXPECT_TRUE(s.normal->isVisible());

    // Two ways for a press not to fire: a release away from the item, and a cancel while the
    // finger is still on it.
    touches().touchBegan(0, Vec2(100.f, 100.f));
    touches().touchEnded(0, Vec2(300.f, 300.f)); // released elsewhere
    touches().touchBegan(0, Vec2(100.f, 100.f));
    touches().touchCancelled(0, Vec2(100.f, 100.f));
    EXPECT_EQ(s.presses, 1);
    EXPECT_FALSE(s.item->isSelected());
}

TEST_F(CoreTest, MenuClaimsOnlyTouchesOnEnabledVisibleItemsAndComesBeforeLayers) {
    Scene* scene = runScene();
    Recorder* below = Recorder::create("layer", &events, true); // priority 0, swallows
    scene->addChild(below);
    MenuScreen s = makeMenu(scene, whiteTexture(40, 20), whiteTexture(40, 20));
    s.item->setCallback([&s](Ref*) { ++s.presses; });
    s.item->setScale(2.f); // 80 x 40 around (100, 100), hit-tested in the item's own space

    // Inside only because of the scale: the item now covers 60..140 by 80..120, while unscaled it
    // would end at x = 120 and y = 110.
    touches().touchBegan(0, Vec2(135.f, 115.f));
    touches().touchEnded(0, Vec2(135.f, 115.f));
    EXPECT_EQ(s.presses, 1);
    EXPECT_TRUE(events.empty()); // the menu swallowed it

    // This finger is never lifted, so the touches that follow use new ids.
    touches().touchBegan(0, Vec2(145.f, 100.f)); // outside the item: the layer gets it
    s.item->setEnabled(false);
    touches().touchBegan(1, Vec2(100.f, 100.f));
    s.item->setEnabled(true);
    s.item->setVisible(false);
    touches().touchBegan(2, Vec2(100.f, 100.f));
    EXPECT_EQ(s.presses, 1);
    EXPECT_THAT(events, ElementsAre("layer began 0", "layer began 1", "layer began 2"));

    // A menu without items must not swallow touches, not even at its own position; the layer below
    // still gets this one.
    Menu* empty = Menu::create();
    scene->addChild(empty);
    EXPECT_EQ(empty->getPosition(), Vec2());
    touches().touchBegan(3, Vec2(0.f, 0.f));
    EXPECT_EQ(events.back(), "layer began 3");
}

TEST_F(CoreTest, AMenuCallbackMayRemoveTheMenu) {
    Scene* scene = runScene();
    MenuScreen s = makeMenu(scene, whiteTexture(40, 20), whiteTexture(40, 20));
    Menu* menu = s.menu;
    // The press counter lives in the test's local struct, not in the menu, so it can still be
    // increased after the removal.
    s.item->setCallback([&s, menu](Ref*) {
        menu->removeFromParent();
        ++s.presses;
    });
    touches().touchBegan(0, Vec2(100.f, 100.f));
    touches().touchEnded(0, Vec2(100.f, 100.f));
    // Lets the removed menu go before the second tap, which must then find no item to press.
    frames(1);
    touches().touchBegan(0, Vec2(100.f, 100.f));
    touches().touchEnded(0, Vec2(100.f, 100.f));
    EXPECT_EQ(s.presses, 1);
}
