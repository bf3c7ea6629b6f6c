// The director: fitting the design to the frame, the frame loop, scene switches and shutdown.
#include <gmock/gmock.h>

#include "CoreFixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::DrawCall;
using coretest::kFrame;
using coretest::Probe;
using coretest::RecordingRenderer;
using ::testing::ElementsAre;

namespace {

// The first two fields are the input and the last two the expected result. Under a fixed width the
// scale is frame width / design width: 1080 / 720 = 1.5, so a frame 2340 pixels high shows 2340 /
// 1.5 = 1560 units.
struct FitCase {
    Size frame;
    ResolutionPolicy policy;
    Size visible;
    float scale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FitCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.frame.width << "x" << c.frame.height
        << (c.policy == ResolutionPolicy::FixedWidth ? " fixed width" : " fixed height");
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one CoreTest already has.
class DesignFit : public CoreTest, public ::testing::WithParamInterface<FitCase> {};

// Compares within a tolerance because the mapped points come from float divisions such as 1536 /
// 720, which are not exact.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

} // namespace

TEST_P(DesignFit, VisibleAreaAndPixelMappingFollowThePolicy) {
    const FitCase& c = GetParam();
    director()->setFrameSize(c.frame);
    // This holds only while no design size is set. Each case gets that state because TearDown
    // destroys the director.
    EXPECT_EQ(director()->getVisibleSize(), c.frame); // before fitting: one unit per pixel
    director()->setDesignResolutionSize(720.f, 1280.f, c.policy);

    const Size v = director()->getVisibleSize();
    EXPECT_NEAR(v.width, c.visible.width, 1e-3f);
    EXPECT_NEAR(v.height, c.visible.height, 1e-3f);
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2());
    EXPECT_FLOAT_EQ(director()->getContentScale(), c.scale);
    // Pixel rows run top down; design y runs bottom up.
    expectNear(director()->convertToGL(Vec2(0.f, 0.f)), Vec2(0.f, v.height));
    expectNear(director()->convertToGL(Vec2(c.frame.width, c.frame.height)), Vec2(v.width, 0.f));
    // A quarter of the way down the frame is three quarters of the way up the design. For 1080 x
    // 1920 at fixed width, pixel (540, 480) becomes (360, 960).
    expectNear(director()->convertToGL(Vec2(c.frame.width / 2, c.frame.height / 4)),
               Vec2(v.width / 2, v.height * 0.75f));
    // The view transform goes the other way, from design units to pixels: the top right design
    // corner lands on pixel row 0.
    expectNear(director()->getViewTransform().apply(Vec2(v.width, v.height)), Vec2(c.frame.width, 0.f));
}

// The last case has a frame too squat for the design: 1536 / 720 = 2.1333 leaves only 2048 /
// 2.1333 = 960 units of height. Under a fixed height the width gives way instead: 1728 / 1280 =
// 1.35 and 1080 / 1.35 = 800.
INSTANTIATE_TEST_SUITE_P(
    Frames, DesignFit,
    ::testing::Values(FitCase{{1080, 1920}, ResolutionPolicy::FixedWidth, {720, 1280}, 1.5f},
                      FitCase{{1080, 2340}, ResolutionPolicy::FixedWidth, {720, 1560}, 1.5f},
                      FitCase{{1536, 2048}, ResolutionPolicy::FixedHeight, {960, 1280}, 1.6f},
                      FitCase{{1080, 1728}, ResolutionPolicy::FixedHeight, {800, 1280}, 1.35f},
                      FitCase{{1080, 1920}, ResolutionPolicy::FixedHeight, {720, 1280}, 1.5f},
                      FitCase{{1536, 2048}, ResolutionPolicy::FixedWidth, {720, 960}, 2.1333333f}));

TEST_F(CoreTest, FrameSizeChangesRefitAndBadDesignSizesAreRefused) {
    director()->setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FixedWidth);
    // The stored design size and policy are applied again to the new frame: 360 / 720 = 0.5, and
    // 800 / 0.5 = 1600 units of height.
    director()->setFrameSize(Size(360.f, 800.f));
    EXPECT_EQ(director()->getVisibleSize(), Size(720.f, 1600.f));
    {
        testsupport::LogCapture quiet;
        director()->setDesignResolutionSize(0.f, 1280.f, ResolutionPolicy::FixedHeight);
    }
    // The refused call must change nothing, the policy included. Had FixedHeight been kept with
    // height 1280, the scale would be 800 / 1280 = 0.625 and the width 576.
    EXPECT_EQ(director()->getVisibleSize(), Size(720.f, 1600.f));
    // Scenes and layers take the visible size.
    EXPECT_EQ(Scene::create()->getContentSize(), Size(720.f, 1600.f));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(720.f, 1600.f));
}

TEST_F(CoreTest, ReplaceSceneHappensAtTheFrameBoundaryAfterTimers) {
    Scene* first = Scene::create();
    first->addChild(Probe::create("A", &events));
    director()->runWithScene(first);
    // runWithScene only queues the scene; the next step puts it on stage.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frames(1);
    ASSERT_EQ(director()->getRunningScene(), first);

    Scene* second = Scene::create();
    second->addChild(Probe::create("B", &events));
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    // The green layer marks the second scene, so the one recorded draw call tells which scene was
    // drawn.
    second->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 10.f, 10.f));
    bool stillFirstInside = false;
    bool laterTimerRan = false;
    // Drops the enter and finish events of the first scene, so that the callback can take an empty
    // log as proof that nothing has switched yet.
    events.clear();
    first->scheduleOnce(
        [&](float) {
            director()->replaceScene(second);
            // Looked at from inside the callback, because the scene that owns the running timer
            // must stay alive and on stage until the callback returns.
            stillFirstInside = director()->getRunningScene() == first && first->isRunning() && events.empty();
        },
        0.f, "switch");
    // Timers scheduled after the switching one still run in that frame: the switch waits for them.
    first->scheduleOnce([&](float) { laterTimerRan = true; }, 0.f, "later");
    frames(1);
    // The renderer is a local and the director lives on until TearDown, so it is detached before
    // it goes out of scope.
    director()->setRenderer(nullptr);

    EXPECT_TRUE(stillFirstInside);
    EXPECT_TRUE(laterTimerRan);
    EXPECT_EQ(director()->getRunningScene(), second);
    // The order matters as much as the events: the old scene is gone completely before the new one
    // enters, so the two are never on stage together.
    EXPECT_THAT(events, ElementsAre("exit:A", "cleanup:A", "dtor:A", "enter:B", "finish:B"));
    // The frame that switched already drew the new scene.
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].color, Color4B(0, 255, 0, 255));
}

TEST_F(CoreTest, TheLastReplacementOfAFrameWins) {
    runScene();
    Scene* dropped = Scene::create();
    dropped->addChild(Probe::create("dropped", &events));
    Scene* kept = Scene::create();
    kept->addChild(Probe::create("kept", &events));
    director()->replaceScene(dropped);
    director()->replaceScene(kept);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), kept);
    // The dropped scene never entered, so it logs neither an exit nor a cleanup. Its probe is
    // destroyed only after the kept scene has finished entering.
    EXPECT_THAT(events, ElementsAre("enter:kept", "finish:kept", "dtor:dropped"));
}

TEST_F(CoreTest, AStoppedLoopDoesNothingAtAll) {
    Scene* scene = runScene();
    int runs = 0;
    scene->schedule([&](float) { ++runs; }, "t", 0.1f);
    // Five frames make 5 / 60 = 0.083 s, just short of the 0.1 s interval, so a single further
    // frame is enough to fire the timer.
    frames(5);
    director()->stopAnimation();
    director()->replaceScene(Scene::create());
    // Nothing but the release pool owns this probe, so its destructor event shows when the pool is
    // drained.
    Probe::create("loose", &events);
    const unsigned framesBefore = director()->getTotalFrames();
    // If these frames counted, they would add about 1.67 s and the timer would have run many
    // times.
    frames(100);
    director()->mainLoop();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_TRUE(events.empty()); // the release pool was not drained either

    director()->startAnimation();
    director()->mainLoop(); // one frame of the 1/60 s interval: the sixth
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore + 1);
    // The replacement asked for while the loop stood still was kept, and takes effect in the first
    // frame after the restart.
    EXPECT_NE(director()->getRunningScene(), scene);
    EXPECT_THAT(events, ElementsAre("dtor:loose"));
}

TEST_F(CoreTest, EachFrameDrawsTheSceneThroughTheViewTransform) {
    director()->setFrameSize(Size(1080.f, 1920.f));
    director()->setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FixedWidth);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 100.f, 50.f));
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    frames(1);
    director()->setRenderer(nullptr);

    EXPECT_THAT(renderer.log, ElementsAre("view", "begin", "end"));
    EXPECT_EQ(renderer.clearColor, Color4B(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(renderer.view.a, 1.5f);
    // The negative y scale and the offset of 1920 turn the picture over: design y 0 goes to pixel
    // row 1920, and y 1280 to 1280 * -1.5 + 1920 = 0.
    EXPECT_FLOAT_EQ(renderer.view.d, -1.5f);
    EXPECT_FLOAT_EQ(renderer.view.ty, 1920.f);
    ASSERT_EQ(renderer.calls.size(), 1u);
    // Corners run bottom left, bottom right, top right, top left, so index 2 is the top right.
    // They are not multiplied by 1.5, since scaling to pixels is left to the view transform.
    EXPECT_EQ(renderer.calls[0].corners[2], Vec2(100.f, 50.f)); // world design units
}

TEST_F(CoreTest, AnOffscreenFrameShowsDesignCoordinatesFromTheBottomLeft) {
    auto renderer = Renderer::createOffscreen(108, 192);
    ASSERT_NE(renderer, nullptr);
    director()->setFrameSize(renderer->getFrameSize());
    director()->setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FixedWidth);
    Scene* scene = runScene();
    // At a scale of 108 / 720 = 0.15 the layer covers 54 x 48 pixels: columns 0 to 53 and rows 144
    // to 191, counted from the top.
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 360.f, 320.f)); // left half, lower quarter
    director()->setRenderer(renderer.get());
    frames(1);
    director()->setRenderer(nullptr);

    // Row 180 lies inside the layer and row 10 above it; column 80 is to the right of its edge at
    // 54.
    EXPECT_EQ(renderer->readPixel(10, 180), Color4B(255, 0, 0, 255)); // bottom left
    EXPECT_EQ(renderer->readPixel(80, 180), Color4B(0, 0, 0, 255));   // bottom right
    EXPECT_EQ(renderer->readPixel(10, 10), Color4B(0, 0, 0, 255));    // top left
}

TEST_F(CoreTest, DisplayStatsDrawAFrameRateTextInTheBottomLeftCorner) {
    FileUtils::getInstance().setResourceRoot(SHOOTPOP_SOURCE_RESOURCES);
    runScene();
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    frames(1);
    // The empty scene draws nothing by itself, so the one call recorded after switching the
    // statistics on has to be their text.
    EXPECT_TRUE(renderer.calls.empty());
    director()->setDisplayStats(true);
    frames(1);
    director()->setRenderer(nullptr);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const DrawCall& text = renderer.calls[0];
    EXPECT_TRUE(text.textured);
    EXPECT_LT(text.corners[0].x, 20.f);
    EXPECT_LT(text.corners[0].y, 20.f);
    EXPECT_GT(text.corners[2].x, text.corners[0].x);
}

TEST_F(CoreTest, EndStopsTheSceneFromItsOwnCallback) {
    Scene* scene = runScene();
    scene->addChild(Probe::create("A", &events));
    events.clear();
    bool aliveInside = false;
    scene->scheduleOnce(
        [&](float) {
            director()->end();
            // end() is called by a timer of the very scene it shuts down. Freeing that scene at
            // once would destroy the owner of the callback still running, so the probe must not be
            // gone yet.
            aliveInside = std::count(events.begin(), events.end(), "dtor:A") == 0;
        },
        0.f, "end");
    frames(1);
    EXPECT_TRUE(director()->isEnded());
    // The same step that ran the callback also carries out the shutdown; no further frame is
    // needed.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(aliveInside);
    EXPECT_THAT(events, ElementsAre("exit:A", "cleanup:A", "dtor:A"));
}

TEST_F(CoreTest, DroppingTheRunningSceneBetweenFramesFreesItAtOnceAndTheNextSceneTakesOver) {
    Scene* scene = runScene();
    scene->addChild(Probe::create("A", &events));
    events.clear();
    // Unlike end(), this tears the scene down at once and leaves the director usable. No callback
    // of the scene is on the call stack here.
    director()->dropRunningScene();
    // Gone before the next frame: what only it held is free for the scene built next.
    EXPECT_THAT(events, ElementsAre("exit:A", "cleanup:A", "dtor:A"));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(director()->isEnded());
    director()->dropRunningScene(); // nothing on stage: nothing happens

    Scene* next = Scene::create();
    next->addChild(Probe::create("B", &events));
    director()->replaceScene(next);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), next);
    // The log was not cleared after the first drop, so any event caused by the second, empty drop
    // would show up in this list.
    EXPECT_THAT(events, ElementsAre("exit:A", "cleanup:A", "dtor:A", "enter:B", "finish:B"));
}

TEST_F(CoreTest, DestroyInstanceReleasesScenesTimersActionsAndHandlers) {
    struct Handler : Layer {
        bool onTouchBegan(Touch*) override { return true; }
    };
    Scene* scene = runScene();
    Probe* spinner = Probe::create("spinner", &events);
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    spinner->schedule([](float) {}, "tick", 0.1f);
    // Built with new instead of a create function, so init and autorelease have to be called by
    // hand before the layer is used.
    auto* layer = new Handler;
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    // The notification center is a singleton outside the director, so this registration checks
    // that the shutdown reaches it as well.
    NotificationCenter::getInstance().addObserver(spinner, "ping", [](Ref*) {});
    // Removed without clean-up: only the action manager still holds it.
    Probe* orphan = Probe::create("orphan", &events);
    scene->addChild(orphan);
    orphan->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    orphan->removeFromParentAndCleanup(false);
    // Stepping lets the release pool give up its references, which leaves the orphan with its
    // running action as the only owner.
    frames(2);

    Director::destroyInstance();
    // Counting shows that each probe died exactly once, without tying the test to the order in
    // which the director takes things apart.
    EXPECT_EQ(std::count(events.begin(), events.end(), "dtor:spinner"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "dtor:orphan"), 1);
    EXPECT_EQ(NotificationCenter::getInstance().getObserverCount("ping"), 0u);

    // A new director starts clean.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTouchDispatcher()->getHandlerCount(), 0u);
    // Running a scene on the new director would bring out a timer or action left over from the old
    // one, as its target no longer exists.
    runScene();
    frames(1);
}
