#include "GameLayer.h"

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "Bubble.h"
#include "BubbleData.h"
#include "BubbleDown.h"
#include "DownData.h"
#include "GlobalData.h"
#include "LevelData.h"
#include "MapLayer.h"
#include "OpJni.h"
#include "SoundControl.h"

namespace {

// Goal types of a level.
constexpr int kGoalZoneObjects = 0;
constexpr int kGoalBubbleKind = 1;
constexpr int kGoalGems = 2;
// A combo of exactly this count plays its own effect.
constexpr int kFiveCombo = 5;

} // namespace

GameLayer* GameLayer::create(int level, GameScene* scene, b2World* world) {
    auto* layer = new GameLayer;
    if (!layer->init(level, scene, world)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::init(int level, GameScene* scene, b2World* world) {
    if (!eng::Layer::init()) return false;
    eng::logDebug("tttttt.....%d world %d", level, world ? 1 : 0);
    scene_ = scene;
    world_ = world;
    board_ = MapLayer::create(level, scene, world);
    if (!board_) return false;
    addChild(board_);
    setTag(board::kTagPlayLayer);

    // The level's numbers, as the board loaded them.
    const LevelData* data = LevelData::getInstance();
    goalType_ = data->levelType;
    goalNumber_ = data->levelNumber;
    ball_number = data->ballNumber + GlobalData::sharedGlobalData()->getGiftBubbleNum();
    if (goalType_ == kGoalZoneObjects) {
        for (const Down_Ddata& row : DownData::SharedDownDate()->GetDownDate())
            if (row.key == data->levelKey) goalArmature_ = row.armature;
    } else if (goalType_ == kGoalBubbleKind || goalType_ == kGoalGems) {
        for (const BUBBLE_DATA& row : BubbleData::SharedBubbleDate()->GetBubbleDate())
            if (row.key == data->levelKey) goalArmature_ = row.armature;
    }
    return true;
}

void GameLayer::update(float dt) {
    if (board_) board_->update(dt);
}

bool GameLayer::onTouchBegan(eng::Touch* touch) {
    return board_ ? board_->onTouchBegan(touch) : false;
}

void GameLayer::onTouchMoved(eng::Touch* touch) {
    if (board_) board_->onTouchMoved(touch);
}

void GameLayer::onTouchEnded(eng::Touch* touch) {
    if (board_) board_->onTouchEnded(touch);
}

void GameLayer::keyBackClicked() {}

void GameLayer::reduceBubble(int n) {
    eng::NotificationCenter::getInstance().postNotification("shoot_the_first_bubble");
    effect("shoot");
    ball_number -= n;
}

void GameLayer::addScore(int points, const eng::Vec2&, const std::string&) {
    if (comboCount_ > 0) points *= comboCount_;
    if (doubleScore_) points *= 2;
    score += points;
}

void GameLayer::addBigScore(int points, const eng::Vec2&) {
    score += points;
}

void GameLayer::sureRemoveBubble(Bubble* bubble) {
    if (!bubble || bubble->getRowIndex() == -1 || bubble->getColumnIndex() == -1) return;
    const BUBBLE_DATA& kind = bubble->getBubbleData();
    bool counts = false;
    if (goalType_ == kGoalBubbleKind)
        counts = kind.armature == goalArmature_;
    else if (goalType_ == kGoalGems)
        counts = kind.kind == kBubbleKindGem && kind.partIndex == 0;
    else if (goalType_ == kGoalZoneObjects)
        counts = board_ && board_->getBubbleDown(bubble->getRowIndex(), bubble->getColumnIndex());
    if (counts) ++sign_gain_goal;
    if (sign_gain_goal == goalNumber_) is_win = true;
}

void GameLayer::showRemoveBubble(Bubble* bubble) {
    if (!bubble || goalArmature_.empty() || bubble->getRowIndex() == -1 || !board_ ||
        board_->getIsCompleted())
        return;
    // The flying goal pieces come with the head-up display; the star under the bubble reacts now.
    if (goalType_ == kGoalZoneObjects)
        if (BubbleDown* object = board_->getBubbleDown(bubble->getRowIndex(), bubble->getColumnIndex()))
            object->playHit();
}

void GameLayer::popStarNumber() {
    if (goalType_ != kGoalZoneObjects) return;
    if (sign_gain_goal > 0) --sign_gain_goal;
    if (_gain_goalnum > 0) --_gain_goalnum;
    gain_goalnum = gain_goalnum > 0 ? gain_goalnum - 1 : 0;
}

void GameLayer::useMaoQiuTool() {
    // The hairball booster's creatures live in the bottom area, which comes with the jar rules.
}

void GameLayer::gameComb(int count) {
    comboCount_ = count;
    if (count == kFiveCombo) effect("5combo");
}

void GameLayer::gameOver() {
    ++gameOverCount_;
    eng::logInfo("game over: level %d, score %d, %d shots left", board_ ? board_->getLevel() : 0, score,
                 ball_number);
}

void GameLayer::effect(const char* name) {
    SoundControl::sharedSoundControl()->playEffect(name, false);
}

void GameLayer::musicComplete() {
    effect("complete");
}
void GameLayer::musicBubbleRemove() {
    effect("eliminate");
}
void GameLayer::musicShotNotRemove() {
    effect("noeliminate");
}
void GameLayer::musicBubbleDownToBucket() {
    effect("b_drop_green");
}
void GameLayer::musicShotLaveBubble() {
    effect("bonus");
}
void GameLayer::musicGemBreak() {
    effect("gembreak");
}
void GameLayer::musicRockRemove() {
    effect("rock");
}
void GameLayer::musicLightBubbleSpark() {
    effect("lightning");
}
void GameLayer::musicFireEndBubbleSpark() {
    effect("fire_end");
}
void GameLayer::musicBlackHoleBlast() {
    effect("blackhole");
}
void GameLayer::musicCollideMao(MaoQiu*) {
    effect("b_hit_maoqiu1");
}
void GameLayer::musicCollodeBucket() {
    effect("canhit");
}
void GameLayer::musicBubbleHitWall() {
    effect("wallhit");
}
void GameLayer::musicSwitchBubble() {
    effect("switch");
}
void GameLayer::musicStarBegin() {
    effect("starbegin");
}

void GameLayer::musicBombExplode() {
    effect("bomb");
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}

void GameLayer::musicFlameBubble() {
    effect("fire");
    OpJni::onEvent("prop_fire", "prop_fire", 1);
}
