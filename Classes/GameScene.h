// The play scene's layer: the physics world, the background, the play layer, touches and Back.
#pragma once

#include <memory>

#include "Engine.h"

class GameLayer;
class b2World;

class GameScene : public eng::Layer {
public:
    /// A new scene holding a new play scene layer for `UserData::curLevel`, with the level start reported
    /// to the analytics library. Null, with the loader's message logged, when the level cannot be played
    /// (LevelData::checkLevel) or the layer cannot be set up: the caller stays where it is.
    static eng::Scene* scene();
    /// The play scene layer for `UserData::curLevel` (null when set-up fails, also when the board
    /// cannot load its level).
    static GameScene* create();
    ~GameScene() override;
    bool init() override;

    /// Creates the physics world: gravity (0, -15) m/s^2, sleeping allowed, continuous collision.
    void initWord();
    /// The play scene's frame: the play layer's, then the throttled sound effects.
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    /// Back: the "btn" effect, then the play layer's Back handling.
    void keyBackClicked() override;

    /// True when ads are shown (the player has not bought the ad-free state).
    bool getAdsShown() const { return adsShown_; }
    void setAdsShown(bool shown) { adsShown_ = shown; }
    GameLayer* getGameLayer() const { return gameLayer_; }
    b2World* getWorld() const { return world_.get(); }
    /// Empty node drawn above the background and below the play layer, for effects behind the board.
    eng::Node* getEffectContainer() const { return effects_; }

protected:
    GameScene();

    GameLayer* gameLayer_ = nullptr;
    eng::Node* effects_ = nullptr;
    std::unique_ptr<b2World> world_;
    bool adsShown_ = false;
};
