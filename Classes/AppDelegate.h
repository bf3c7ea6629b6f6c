// The application: the launch routine, background and foreground, and the singletons' end.
#pragma once

#include "app/Application.h"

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
};
