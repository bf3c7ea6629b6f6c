// The menu scene's layer: the loading screen, the preload, then the main menu or the level map.
#pragma once

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Engine.h"
#include "UiDelegate.h"

class MainScene : public eng::Layer, public UiDelegate {
public:
    /// Tag of the menu layer in its scene.
    static constexpr int kLayerTag = 42;
    /// Tag of the loading background (with the loading picture and spinner).
    static constexpr int kBackgroundTag = 2233;
    /// Seconds between two looks at the loaded flag.
    static constexpr float kLoadPollInterval = 0.1f;
    /// Seconds before the preload starts (the loading screen is drawn first).
    static constexpr float kPreloadDelay = 0.2f;
    /// Seconds per quarter turn of the spinner.
    static constexpr float kSpinnerQuarterTurn = 0.5f;

    /// A new scene holding a new menu layer for the interface kind (0 main menu, 1 level map,
    /// 2 level map with the level start dialog).
    static eng::Scene* scene(int kind);
    /// The menu layer for an interface kind; null when set-up fails.
    static MainScene* create(int kind);

    /// Builds the first screen once loading is done.
    void initCurrentUi(int kind);
    /// One-shot timer target: runs the preload.
    void loadJson(float dt);
    /// The preload: tables, animation files, music; sets the loaded flag.
    void doLoadJson();
    /// Loads the bubble, down and up tables and registers every animation file they name (once per
    /// numbered variant) and then the fixed files every screen may need; used by the preload and by
    /// anything that plays without the menu scene (tests, benchmarks).
    static void registerAnimationFiles();
    /// Repeating timer target: once loaded, drops the loading screen and builds the first screen.
    void loadFinishedCall(float dt);

    /// Logs the screen's report; the menu screens themselves handle their buttons.
    void removeThisNode(int code, eng::Node* node) override;
    /// Nothing to show on the loading screen when a video fails to load.
    void addVideoLoadFailLayer() override {}
    /// The Back key plays the button sound.
    void keyBackClicked() override;
    /// Drops every cached picture as the menu scene leaves.
    void onExit() override;

    /// True once the preload has finished.
    bool isLoaded() const { return loaded_; }
    /// The interface kind the scene was made for (0 main menu, 1 level map, 2 level start dialog).
    int getUiKind() const { return uiKind_; }
    /// Names of the screens shown, for the headless dump.
    void writeScreens(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w) const;

protected:
    explicit MainScene(int kind);
    bool init() override;

private:
    int uiKind_;
    bool loaded_ = false;
};
