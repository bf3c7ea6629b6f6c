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
class KeyboardDispatcher;
class Label;

/// How the design screen is fitted to the frame.
enum class ResolutionPolicy {
    /// The design width fills the frame width; the visible height follows from the frame's ratio.
    FixedWidth,
    /// The design height fills the frame height; the visible width follows from the frame's ratio.
    FixedHeight,
};

class Director {
public:
    /// The process-wide director, created on first use.
    static Director* getInstance();
    /// The director if one exists, else null (never creates one; for clean-up paths).
    static Director* existingInstance();
    /// Deletes the director with its scenes and services (tests call it between cases).
    static void destroyInstance();

    // ----- frame and design resolution -----
    /// Frame size in pixels (the window or off-screen frame). Before a design resolution is set,
    /// the visible size is the frame size.
    void setFrameSize(const Size& pixels);
    /// Frame size in pixels.
    const Size& getFrameSize() const { return frameSize_; }
    /// Sets the design resolution and policy; visible size and origin follow from the frame size.
    /// FixedWidth: scale = frame width / design width, visible = (design width, frame height / scale).
    /// FixedHeight: scale = frame height / design height, visible = (frame width / scale, design height).
    /// A non-positive design size is refused with an error.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design resolution (AppInfo's design screen until one is set).
    const Size& getDesignResolutionSize() const { return designSize_; }
    /// Pixels per design unit (1 before a design resolution is set).
    float getContentScale() const { return scale_; }
    /// The part of the design space that is on screen, in design units.
    const Size& getVisibleSize() const { return visibleSize_; }
    /// Design coordinate of the bottom-left visible point.
    const Vec2& getVisibleOrigin() const { return visibleOrigin_; }
    /// Alias of the visible size (the window's size in design units).
    const Size& getWinSize() const { return visibleSize_; }
    /// Converts a frame pixel (origin top left, y down) to design coordinates.
    Vec2 convertToGL(const Vec2& pixel) const;
    /// Converts design coordinates to a frame pixel (origin top left, y down).
    Vec2 convertToUI(const Vec2& designPoint) const;
    /// Design-to-pixel transform used by the renderer.
    AffineTransform getViewTransform() const;

    // ----- frame loop -----
    /// Seconds per frame used by `mainLoop` (1/60 by default).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    /// Seconds per frame used by `mainLoop`.
    double getAnimationInterval() const { return animationInterval_; }
    /// Shows a small frame-rate text in the bottom-left corner of every drawn frame.
    void setDisplayStats(bool show) { displayStats_ = show; }
    /// True while the frame-rate text is shown.
    bool isDisplayStats() const { return displayStats_; }
    /// Stops / restarts the frame loop (background and foreground). While stopped, `mainLoop` does
    /// nothing.
    void stopAnimation() { animating_ = false; }
    /// Restarts the frame loop after `stopAnimation`.
    void startAnimation() { animating_ = true; }
    /// False between `stopAnimation` and `startAnimation`.
    bool isAnimating() const { return animating_; }
    /// One frame of `dt` seconds: timers and actions, then a pending scene switch, then drawing
    /// (when a renderer is set and `draw`), then the release pool is drained. Does nothing while
    /// stopped. A step without drawing is a logic step that catches up with the clock.
    void step(float dt, bool draw = true);
    /// One frame of the frame interval, when animating (drawn unless `draw` is false).
    void mainLoop(bool draw = true);
    /// Frames stepped so far.
    unsigned getTotalFrames() const { return totalFrames_; }

    // ----- scenes -----
    /// The first scene; like `replaceScene` it starts at the next frame boundary.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the next frame boundary (the last request of a frame wins).
    void replaceScene(Scene* scene);
    /// The scene on stage (null before the first frame boundary after `runWithScene`).
    Scene* getRunningScene() const { return runningScene_; }
    /// True while a replacement waits for the frame boundary.
    bool hasPendingScene() const { return nextScene_ != nullptr; }
    /// Ends the running scene (exit and cleanup) and drops it; the loop reports `isEnded`. The scene
    /// stays alive until the end of the frame, so `end` may be called from the scene's own callbacks.
    void end();
    /// True once `end` was called.
    bool isEnded() const { return ended_; }
    /// Takes the running scene off stage (exit and cleanup) and frees it now, with whatever only it
    /// held (its pictures), so the next scene is built without it. Only between frames: never from a
    /// scene's own callbacks. The director keeps running; `replaceScene` puts the next one on stage.
    void dropRunningScene();

    // ----- services -----
    /// The scheduler that runs every timer and per-frame update.
    Scheduler* getScheduler() const { return scheduler_.get(); }
    /// The action manager (stepped each frame before any node's update).
    ActionManager* getActionManager() const { return actionManager_.get(); }
    /// Where the program feeds touches (design coordinates).
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    /// Where the program feeds the Back and Menu keys.
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    /// The key events of the keyboard (the program feeds them; the game listens).
    KeyboardDispatcher* getKeyboardDispatcher() const { return keyboardDispatcher_.get(); }
    /// The renderer that draws each frame (null: nothing is drawn). Not owned.
    void setRenderer(Renderer* renderer);
    /// The renderer set by `setRenderer`, or null.
    Renderer* getRenderer() const { return renderer_; }
    /// Draws the running scene into the renderer now (used for screenshots).
    void drawScene();

private:
    Director();
    ~Director();
    void updateVisibleArea();
    void setNextScene();
    void updateStats(float dt);

    // Until the program sets a frame or a design, both are the design screen it announced in AppInfo.
    Size frameSize_;
    Size designSize_;
    bool hasDesign_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    Size visibleSize_;
    Vec2 visibleOrigin_;
    float scale_ = 1.f;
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
    std::unique_ptr<KeyboardDispatcher> keyboardDispatcher_;
    Renderer* renderer_ = nullptr;
    Label* statsLabel_ = nullptr;
    double statsTime_ = 0.0;
    unsigned statsFrames_ = 0;
};

} // namespace eng
