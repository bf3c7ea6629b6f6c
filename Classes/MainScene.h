// The menu scene's layer: the loading screen, the preload, then the main menu or the level map.
#pragma once

#include "Engine.h"
#include "UiDelegate.h"

class ScrollLevelLayer;
class Welcome;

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
    /// Interface kinds: the main menu, the level map, the level map with the level start dialog.
    static constexpr int kKindMainMenu = 0;
    static constexpr int kKindLevelMap = 1;
    static constexpr int kKindLevelStart = 2;
    /// What the video-offer dialog reports when it closes.
    static constexpr int kCodeVideoOfferClosed = 3003;
    /// Tag of the gift box on the running scene.
    static constexpr int kTagGiftBox = 5001;
    /// Drawing order of the video-offer dialog.
    static constexpr int kZVideoOffer = 35;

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

    /// A screen's report: play (19991) opens the level map, the map's back button (1981) the main menu,
    /// its coin buttons (199982) the video offer, the offer's closing (3003) removes it.
    void removeThisNode(int code, eng::Node* node) override;
    /// Nothing to show on the loading screen when a video fails to load.
    void addVideoLoadFailLayer() override {}
    /// Back: the button sound, then the host's back action on the main menu, or on the level map the
    /// gift box, the map's dialog or the map itself (back to the main menu), in that order.
    void keyBackClicked() override;
    /// Drops the cached layouts and every cached picture as the menu scene leaves.
    void onExit() override;
    /// The main menu shown, or null.
    Welcome* getWelcome() const { return welcome_; }
    /// The level map shown, or null.
    ScrollLevelLayer* getLevelMap() const { return levelMap_; }

    /// True once the preload has finished.
    bool isLoaded() const { return loaded_; }
    /// The interface kind the scene was made for (0 main menu, 1 level map, 2 level start dialog).
    int getUiKind() const { return uiKind_; }

protected:
    explicit MainScene(int kind);
    bool init() override;

private:
    // Shows the main menu (or the map) as the scene's screen, unless it is already there.
    void showMainMenu();
    void showLevelMap();

    int uiKind_;
    bool loaded_ = false;
    Welcome* welcome_ = nullptr;
    ScrollLevelLayer* levelMap_ = nullptr;
    eng::Node* videoOffer_ = nullptr;
};
