// The director: design resolution, the running scene, the frame loop and its services.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Types.h"

namespace eng {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
class KeypadDispatcher;

/// How the 720 x 1280 design is fitted to the frame.
enum class ResolutionPolicy {
    /// The design width fills the frame width; the visible height follows from the frame's ratio.
    FixedWidth,
    /// The design height fills the frame height; the visible width follows from the frame's ratio.
    FixedHeight,
};

class Director {
public:
    static Director* getInstance();
    /// Deletes the director with its scenes and services (tests call it between cases).
    static void destroyInstance();

    // ----- frame and design resolution -----
    /// Frame size in pixels (the window or off-screen frame). Before a design resolution is set,
    /// the visible size is the frame size.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    /// Sets the design resolution and policy; visible size and origin follow from the frame size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    /// The part of the design space that is on screen, in design units.
    const Size& getVisibleSize() const { return visibleSize_; }
    /// Design coordinate of the bottom-left visible point.
    const Vec2& getVisibleOrigin() const { return visibleOrigin_; }
    /// Alias of the visible size (the window's size in design units).
    const Size& getWinSize() const { return visibleSize_; }
    /// Converts a frame pixel (origin top left, y down) to design coordinates.
    Vec2 convertToGL(const Vec2& pixel) const;
    /// Design-to-pixel transform used by the renderer.
    AffineTransform getViewTransform() const;

    // ----- frame loop -----
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    /// Stops / restarts the frame loop (background and foreground). While stopped, `mainLoop` does
    /// nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// One frame of `dt` seconds: timers and actions, then a pending scene switch, then drawing
    /// (when a renderer is set), then the release pool is drained.
    void step(float dt);
    /// One frame of the frame interval, when animating.
    void mainLoop();
    /// Frames stepped so far.
    unsigned getTotalFrames() const { return totalFrames_; }

    // ----- scenes -----
    /// The first scene.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the next frame boundary.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    /// True while a replacement waits for the frame boundary.
    bool hasPendingScene() const { return nextScene_ != nullptr; }
    /// Ends the running scene (exit and cleanup) and drops it; the loop reports `isEnded`.
    void end();
    bool isEnded() const { return ended_; }

    // ----- services -----
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    /// The renderer that draws each frame (null: nothing is drawn). Not owned.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    /// Draws the running scene into the renderer now (used for screenshots).
    void drawScene();

private:
    Director();
    ~Director();
    void updateVisibleArea();
    void setNextScene();

    Size frameSize_{720.f, 1280.f};
    Size designSize_{720.f, 1280.f};
    bool hasDesign_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    Size visibleSize_{720.f, 1280.f};
    Vec2 visibleOrigin_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    unsigned totalFrames_ = 0;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    Renderer* renderer_ = nullptr;
};

} // namespace eng
