// The coins popup: shown when the host reports a coin reward; it credits the coins and celebrates them.
#pragma once

#include "Engine.h"

class CoinsLayer : public eng::Layer {
public:
    /// Seconds before the coins are credited and shown, and before the popup goes.
    static constexpr float kRewardDelay = 0.5f;
    static constexpr float kRemoveDelay = 4.5f;
    /// Drawing order on the running scene.
    static constexpr int kZOrder = 10000;

    /// A new popup for `OpJni::_coinsReward` coins.
    static CoinsLayer* create();
    bool init() override;
    void onEnter() override;
    /// Every touch is taken and ignored while it shows.
    bool onTouchBegan(eng::Touch* touch) override;
    /// Credits the coins where a screen can show them, and shows the popup.
    void reward();
    /// Adds a popup to the running scene (the host's reward report).
    static void showOnRunningScene();

protected:
    CoinsLayer() = default;
};
