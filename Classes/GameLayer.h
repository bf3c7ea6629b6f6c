// The play layer: owns the board, keeps the score, the shots and the goal counters, plays the sound
// cues of the game world. The head-up display joins it later.
#pragma once

#include <string>

#include "Engine.h"

class Bubble;
class MaoQiu;
class GameScene;
class MapLayer;
class b2World;

class GameLayer : public eng::Layer {
public:
    /// Size of the top panel until the head-up display's layout provides it, design units.
    static constexpr eng::Size kUpPannelSize{720.f, 150.f};

    /// The play layer of `level` with its board in `scene`'s `world` (null when set-up fails).
    static GameLayer* create(int level, GameScene* scene, b2World* world);
    using eng::Layer::init;
    virtual bool init(int level, GameScene* scene, b2World* world);

    /// The play layer's frame: the board's frame first.
    void update(float dt) override;
    /// Touches go unchanged to the board; the answer is the board's.
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    /// The play layer's Back handling (the pause dialog comes with the head-up display).
    void keyBackClicked() override;

    /// Size of the top panel, design units.
    eng::Size getUpPannelSize() const { return kUpPannelSize; }
    /// Shots left.
    int getLaveBubbleNum() const { return ball_number; }
    /// Takes `n` shots (0 only refreshes).
    void reduceBubble(int n);
    /// Points of a popped bubble, times the combo count and the double-score booster.
    void addScore(int points, const eng::Vec2& position, const std::string& tag);
    /// Bonus points, added unchanged.
    void addBigScore(int points, const eng::Vec2& position);
    /// A bubble starts to pop: counts goal pieces.
    void sureRemoveBubble(Bubble* bubble);
    /// A bubble shows its removal: a star under it plays its hit on star levels.
    void showRemoveBubble(Bubble* bubble);
    /// A landing covered a lower-zone object again: the goal counters go back by one.
    void popStarNumber();
    /// True once the goal is registered as reached.
    bool isGameWin() const { return is_win; }
    /// Hairballs of the hairball booster (they come with the bottom area).
    void useMaoQiuTool();
    /// The clearing rules' combo count after a landing; scores are multiplied by it.
    void gameComb(int count);
    /// Everything has settled after the last shot (or the thrown leftovers): logged and counted; the
    /// outcome is decided by the result screens.
    void gameOver();
    /// Goal pieces counted as collected.
    int getGainGoalNum() const { return gain_goalnum; }
    /// Goal pieces the level asks for.
    int getGoalNumber() const { return goalNumber_; }
    /// True while the level is being played (no outcome yet).
    bool getIsPlaying() const { return playing_; }
    /// Number of `gameOver` calls so far.
    int getGameOverCount() const { return gameOverCount_; }

    // Sound cues of the game world.
    void musicComplete();
    void musicBubbleRemove();
    void musicShotNotRemove();
    void musicBubbleDownToBucket();
    void musicShotLaveBubble();
    void musicGemBreak();
    void musicRockRemove();
    void musicLightBubbleSpark();
    void musicFireEndBubbleSpark();
    void musicBlackHoleBlast();
    void musicCollideMao(MaoQiu* hairball);
    void musicCollodeBucket();
    void musicBubbleHitWall();
    void musicSwitchBubble();
    void musicStarBegin();
    void musicBombExplode();
    void musicFlameBubble();
    void musicMaoRemove() {}
    void musicBubbleDropInBlackHole() {}

    MapLayer* getMapLayer() const { return board_; }
    int getScore() const { return score; }
    int getComboCount() const { return comboCount_; }
    int getSignGainGoal() const { return sign_gain_goal; }

protected:
    GameLayer() = default;
    // Plays one effect by name.
    void effect(const char* name);

    GameScene* scene_ = nullptr;
    b2World* world_ = nullptr;
    MapLayer* board_ = nullptr;
    int score = 0;
    int ball_number = 0;
    int goalType_ = 0;
    int goalNumber_ = 0;
    std::string goalArmature_;
    int _gain_goalnum = 0;
    int gain_goalnum = 0;
    int sign_gain_goal = 0;
    bool is_win = false;
    int comboCount_ = 0;
    bool doubleScore_ = false;
    bool playing_ = true;
    int gameOverCount_ = 0;
};
