#include "Idle.h"

#include "BoardConstants.h"
#include "Bubble.h"
#include "Engine.h"
#include "GameLayer.h"
#include "LoadLevelLayer.h"
#include "MainScene.h"
#include "MapLayer.h"
#include "PlayState.h"

namespace app {

namespace {

// True while a node of `parent` pops, waits for its pop or falls.
bool anyPopOrFall(eng::Node* parent) {
    for (eng::Node* child : parent->getChildren()) {
        if (child->getTag() == board::kTagPopping) return true;
        auto* bubble = dynamic_cast<Bubble*>(child);
        if (bubble && (bubble->getIsWaitRemove() || bubble->getIsfall())) return true;
    }
    return false;
}

// True when no shot flies and the board stands still: ready, not scrolling.
bool boardStill(MapLayer* board) {
    if (!board->getIsBoardReady() || board->getIsShotInFlight() || board->IsMoving()) return false;
    if (const MoveLayer* scroller = board->getMoveLayer())
        if (scroller->getIsScrolling() || scroller->getIsRising() || scroller->getIsLowering()) return false;
    return true;
}

// True when nothing on the board is under way: no shot, pop, fall or scroll (the springs' sway aside).
bool boardSettled(MapLayer* board) {
    if (!boardStill(board)) return false;
    // Popping shots belong to the board itself, fixed and falling bubbles to the bubble layer.
    return !anyPopOrFall(board->getBubbleLayer()) && !anyPopOrFall(board);
}

// True when a release would fire now from a still board: the ready bubble waits still in slot 1.
bool releaseWouldFire(MapLayer* board) {
    GameLayer* layer = board->getGameLayer();
    if (board->getIsCompleted() || (layer && (layer->isGameWin() || layer->getLaveBubbleNum() <= 0)))
        return false;
    if (board->getIsReadyLock() || board->getIsReloadPending() || board->getIsReloadMoving() ||
        board->getIsSwapping())
        return false;
    const Bubble* ready = board->getSlot1Bubble();
    if (!ready || ready->getIsMoving() || ready->getIsReadyMove()) return false;
    return !ready->getPicture() || ready->getPicture()->getNumberOfRunningActions() == 0;
}

// True when the outcome is decided: a panel waits for the player, until a continue lets the level go on.
bool outcomeDecided(MapLayer* board) {
    GameLayer* layer = board->getGameLayer();
    return layer && !layer->getIsPlaying();
}

// True when a release would fire now: the ready bubble waits still in slot 1 with nothing under way;
// once the level's outcome is decided nothing will fire any more, and a settled board is idle too.
bool boardIdle(MapLayer* board) {
    if (!boardSettled(board)) return false;
    if (outcomeDecided(board)) return true;
    return releaseWouldFire(board);
}

bool pendingScene() {
    return eng::Director::getInstance()->hasPendingScene();
}

} // namespace

bool isIdle() {
    eng::Director* director = eng::Director::getInstance();
    if (director->hasPendingScene()) return false;
    eng::Scene* scene = director->getRunningScene();
    if (!scene) return true;
    if (auto* menu = dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kLayerTag)))
        // Loaded, and the loading screen has made way for the first screen.
        return menu->isLoaded() && !menu->getChildByTag(MainScene::kBackgroundTag);
    if (MapLayer* board = runningBoard()) return boardIdle(board);
    // The loading interstitial always goes on to the map or to play.
    for (eng::Node* child : scene->getChildren())
        if (dynamic_cast<LoadLevelLayer*>(child)) return false;
    return true;
}

bool isPlayerTurn() {
    if (pendingScene()) return false;
    MapLayer* board = runningBoard();
    if (!board) return isIdle();
    if (outcomeDecided(board)) return true;
    // The board takes a shot while it rises or lowers, only not while it scrolls.
    if (!board->getIsBoardReady() || board->getIsShotInFlight() || board->IsMoving()) return false;
    if (board->getMoveLayer() && board->getMoveLayer()->getIsScrolling()) return false;
    return releaseWouldFire(board);
}

} // namespace app
