/*
 * Walks from the running scene through its play scene and game layer to the board, giving null at
 * the first missing link.
 */
#include "PlayState.h"

#include "BoardConstants.h"
#include "Engine.h"
#include "GameScene.h"
#include "MapLayer.h"

namespace app {

MapLayer* runningBoard() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto* play = scene ? dynamic_cast<GameScene*>(scene->getChildByTag(board::kTagPlayScene)) : nullptr;
    return play && play->getGameLayer() ? play->getGameLayer()->getMapLayer() : nullptr;
}

} // namespace app
