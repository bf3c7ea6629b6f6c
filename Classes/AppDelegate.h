// The application: the launch routine, background and foreground, and the singletons' end.
#pragma once

#include <memory>

#include "app/Application.h"

class KeyControl;

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    /// Deletes the game's singletons (the director and its scenes must be gone by then).
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The height-to-width ratio above which the design keeps its width (taller screens).
    static constexpr double kFixedWidthRatio = 1.6;

private:
    // The desktop keyboard, listening from launch on.
    std::unique_ptr<KeyControl> keys_;
};
