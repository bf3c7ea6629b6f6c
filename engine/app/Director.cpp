/*
 * Keeps one lazily created director that turns time steps into frames and owns the services the
 * scenes use. A step runs the scheduler, which also drives the actions, then makes a queued scene
 * switch, draws and drains the release pool. Scene requests are only queued, holding a reference
 * until a step puts the scene on stage or it is dropped. The frame and design sizes feed one
 * scale, which both drawing and the pixel conversions go through. AppInfo must be filled in before
 * the first getInstance, since only the constructor reads it.
 */
#include "app/Director.h"

#include <climits>
#include <cstdio>

#include "action/ActionManager.h"
#include "app/AppInfo.h"
#include "app/Scheduler.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "input/KeyboardDispatcher.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "render/Renderer.h"
#include "scene/Label.h"
#include "scene/Scene.h"

namespace eng {

namespace {

Director* gDirector = nullptr;

// The frame-rate text is refreshed twice a second so it stays readable.
constexpr double kStatsRefreshSeconds = 0.5;
constexpr float kStatsFontSize = 20.f;

} // namespace

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director;
    return gDirector;
}

Director* Director::existingInstance() {
    return gDirector;
}

// The pointer is cleared only after the delete, so clean-up code that asks for the director during
// teardown still gets this one; clearing it first would make getInstance build a second.
void Director::destroyInstance() {
    if (!gDirector) return;
    delete gDirector;
    gDirector = nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      keyboardDispatcher_(std::make_unique<KeyboardDispatcher>()) {
    frameSize_ = designSize_ = visibleSize_ = getAppInfo().designSize;
    // Actions move things before any node looks at them in its own update.
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(actions, INT_MIN, false, [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    // Everything below runs while the services still exist: nodes dying here unschedule themselves and
    // drop their actions and handlers through this director.
    if (runningScene_) {
        Scene* scene = runningScene_;
        // Cleared before the exit hooks run, so getRunningScene already returns null inside them.
        runningScene_ = nullptr;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        scene->release();
    }
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (statsLabel_) {
        statsLabel_->release();
        statsLabel_ = nullptr;
    }
    actionManager_->removeAllActions();
    AutoreleasePool::getInstance().clear();
    touchDispatcher_->removeAllHandlers();
    keypadDispatcher_->removeAllHandlers();
    keyboardDispatcher_->removeAllHandlers();
    scheduler_->unscheduleUpdate(actionManager_.get());
}

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    updateVisibleArea();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes;
    // the previous design then stays in force.
    if (!(width > 0.f) || !(height > 0.f)) {
        logError("setDesignResolutionSize: design size %g x %g is not positive", width, height);
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = true;
    updateVisibleArea();
}

void Director::updateVisibleArea() {
    visibleOrigin_ = Vec2();
    if (!hasDesign_ || !(frameSize_.width > 0.f) || !(frameSize_.height > 0.f)) {
        // No fitting yet (or no frame to fit to): one design unit per pixel.
        scale_ = 1.f;
        visibleSize_ = frameSize_;
        return;
    }
    // For a 1080 x 1920 frame and a 720 x 960 design, FixedWidth gives scale 1.5 and a visible 720
    // x 1280, while FixedHeight gives scale 2 and a visible 540 x 960.
    if (policy_ == ResolutionPolicy::FixedWidth) {
        scale_ = frameSize_.width / designSize_.width;
        visibleSize_ = Size(designSize_.width, frameSize_.height / scale_);
    } else {
        scale_ = frameSize_.height / designSize_.height;
        visibleSize_ = Size(frameSize_.width / scale_, designSize_.height);
    }
}

AffineTransform Director::getViewTransform() const {
    // Design space has y up from the bottom-left corner; frame pixels have y down from the top.
    AffineTransform t;
    t.a = scale_;
    t.d = -scale_;
    t.tx = -visibleOrigin_.x * scale_;
    // With the origin at zero, a frame 1920 high and scale 1.5, design y 100 lands on pixel row
    // 1920 - 150 = 1770.
    t.ty = frameSize_.height + visibleOrigin_.y * scale_;
    return t;
}

Vec2 Director::convertToGL(const Vec2& pixel) const {
    return getViewTransform().inverse().apply(pixel);
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    return getViewTransform().apply(designPoint);
}

void Director::step(float dt, bool draw) {
    if (!animating_) return;
    scheduler_->update(dt);
    // Switching after the scheduler has finished means no scene is torn down under its own timer,
    // and the new scene is already in this step's drawing.
    if (nextScene_) setNextScene();
    if (displayStats_) updateStats(dt);
    if (renderer_ && draw) drawScene();
    AutoreleasePool::getInstance().clear();
    ++totalFrames_;
}

void Director::mainLoop(bool draw) {
    // The step is always the nominal interval, not measured time; a caller that falls behind
    // catches up by calling more often.
    if (animating_) step(float(animationInterval_), draw);
}

void Director::runWithScene(Scene* scene) {
    if (runningScene_) logWarning("runWithScene: a scene is already running; replacing it");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("replaceScene: null scene ignored");
        return;
    }
    // Retained before the older request is released, so queuing the same scene twice cannot free
    // it in between.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
    ended_ = false;
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    // Emptied before any hook runs, so a replaceScene made from onExit or onEnter waits for the
    // next step instead of being lost.
    nextScene_ = nullptr;
    Scene* outgoing = runningScene_;
    if (outgoing) {
        if (outgoing->isRunning()) outgoing->onExit();
        outgoing->cleanup();
        outgoing->release();
    }
    // The reference taken in replaceScene passes to runningScene_ here, hence no further retain.
    runningScene_ = incoming;
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::end() {
    // A replacement still waiting is dropped too, while a replaceScene made after this clears
    // ended_ again.
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        Scene* scene = runningScene_;
        runningScene_ = nullptr;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        // Possibly called from one of the scene's own callbacks: keep it alive to the frame's end.
        scene->autorelease();
    }
    ended_ = true;
}

// Unlike end, this leaves a queued scene and ended_ alone.
void Director::dropRunningScene() {
    Scene* scene = runningScene_;
    if (!scene) return;
    runningScene_ = nullptr;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene->release();
    // What the scene's nodes handed to the release pool goes with it.
    AutoreleasePool::getInstance().clear();
}

void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
}

void Director::updateStats(float dt) {
    statsTime_ += dt;
    ++statsFrames_;
    if (!statsLabel_) {
        statsLabel_ = Label::create("", "", kStatsFontSize);
        if (!statsLabel_) return;
        statsLabel_->retain();
        statsLabel_->setAnchorPoint(Vec2(0.f, 0.f));
    }
    // Thirty steps of 1/60 s add up to half a second and print 60.0 fps; the empty check fills in
    // the text on the very first step.
    if (statsTime_ >= kStatsRefreshSeconds || statsLabel_->getString().empty()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f fps", statsTime_ > 0.0 ? statsFrames_ / statsTime_ : 0.0);
        statsLabel_->setString(text);
        statsTime_ = 0.0;
        statsFrames_ = 0;
    }
}

// Advances no time; with no running scene the frame is still cleared to black.
void Director::drawScene() {
    if (!renderer_) return;
    const AffineTransform identity = AffineTransform::identity();
    renderer_->setViewTransform(getViewTransform());
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    if (runningScene_) runningScene_->visit(*renderer_, identity, 1.f);
    if (displayStats_ && statsLabel_) {
        statsLabel_->setPosition(visibleOrigin_ + Vec2(4.f, 4.f));
        statsLabel_->visit(*renderer_, identity, 1.f);
    }
    renderer_->endFrame();
}

} // namespace eng
