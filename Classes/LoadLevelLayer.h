// The loading interstitial between the menus and play: two seconds of the loading picture (with the
// host's native advertisement), then the level map or the play scene.
#pragma once

#include "Engine.h"

class LoadLevelLayer : public eng::Layer {
public:
    /// Ticks of 0.1 s the interstitial stays for.
    static constexpr int kTicks = 20;

    /// A new interstitial layer.
    static LoadLevelLayer* create();
    /// A new scene holding a new interstitial (what the menus and the play layer run).
    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    /// Back only logs while the interstitial shows.
    void keyBackClicked() override;
    /// Every touch is taken and ignored.
    bool onTouchBegan(eng::Touch* touch) override;

    /// One tick of 0.1 s; the 20th goes on.
    void tick(float dt);
    /// Ticks counted so far.
    int getCount() const { return count_; }

protected:
    LoadLevelLayer() = default;
    int count_ = 0;
};
