// The application: the launch routine, background and foreground, and the singletons' end.
#pragma once

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string>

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

    /// Writes the running game's state into an open JSON object (the headless runner's dump).
    static void writeState(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w);
    /// True when nothing in the game is waiting to happen (the script player's wait_idle): in play, when
    /// a release would fire (or the level's outcome is decided and everything has settled).
    static bool isIdle();
    /// Presses the in-play booster button "bomb", "fire" or "rainbow" with a touch at its centre; true
    /// when its booster is then armed on the ready bubble, false when the button refused the press (busy
    /// board, no booster left: that opens the purchase dialog) or the name is unknown.
    static bool useBooster(const std::string& name);
};
