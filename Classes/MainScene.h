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
    /// Repeating timer target: once loaded, drops the loading screen and builds the first screen.
    void loadFinishedCall(float dt);

    void removeThisNode(int code, eng::Node* node) override;
    void addVideoLoadFailLayer() override {}
    void keyBackClicked() override;
    void onExit() override;

    bool isLoaded() const { return loaded_; }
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
