// The world every play-scene test and benchmark stands in: a temporary store, a resource root, the
// recording host, a 720 x 1280 headless director, the tables with every animation file the menu scene's
// preload registers, and a teardown that destroys the singletons in the order they lean on one another.
// Free of GoogleTest, so the benchmarks share it with the tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "BoardConstants.h"
#include "Bubble.h"
#include "BubbleData.h"
#include "DownData.h"
#include "Engine.h"
#include "FakeHost.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "GlobalData.h"
#include "Host.h"
#include "LevelData.h"
#include "MainScene.h"
#include "MapLayer.h"
#include "MoveLayerUtility.h"
#include "SoundControl.h"
#include "TempDir.h"
#include "UpData.h"
#include "UserData.h"

namespace gametest {

/// One frame of the fixed headless clock, in seconds.
constexpr float kFrame = 1.0f / 60.0f;

/// What openGameWorld opens and closeGameWorld closes again.
struct GameWorld {
    /// The recording host, installed while the world is open.
    host::FakeHost fakeHost;
    /// The temporary store folder (none until it is made).
    std::optional<testsupport::TempDir> storeDir;
};

/// Gives the director a 720 x 1280 frame with the fixed-width design resolution of 720 x 1280.
inline void setUpDirector() {
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(eng::Size(720.f, 1280.f));
    director->setDesignResolutionSize(720.f, 1280.f, eng::ResolutionPolicy::FixedWidth);
}

/// Opens `world`: a fresh store in a new folder "shootpop-<tag>-XXXXXX" under the temporary folder,
/// `resourceRoot` as the resource root, the recording host, the director, and the tables with their
/// animation files as the menu scene's preload registers them. False with `error` set when a step fails.
inline bool openGameWorld(GameWorld& world, const std::string& resourceRoot, const std::string& tag,
                          std::string& error) {
    world.storeDir.emplace(tag);
    if (world.storeDir->path().empty()) {
        error = "cannot make a store folder for " + tag;
        return false;
    }
    if (!eng::KeyValueStore::open(world.storeDir->str(), &error)) return false;
    if (!eng::FileUtils::getInstance().setResourceRoot(resourceRoot)) {
        error = "cannot use " + resourceRoot + " as the resource root";
        return false;
    }
    host::setHost(&world.fakeHost);
    setUpDirector();
    MainScene::registerAnimationFiles();
    return true;
}

/// Closes `world`: every singleton the game made is destroyed (scenes first, the store last), the
/// host is taken away and the store folder removed. Safe after a partly failed openGameWorld.
inline void closeGameWorld(GameWorld& world) {
    eng::Director::destroyInstance();
    eng::AutoreleasePool::getInstance().clear();
    LevelData::destroyInstance();
    eng::ShapeLoader::destroyInstance();
    eng::ArmatureDataManager::destroyInstance();
    UpData::destroyInstance();
    DownData::destroyInstance();
    BubbleData::destroyInstance();
    SoundControl::destroyInstance();
    UserData::destroyInstance();
    GlobalData::destroyInstance();
    host::setHost(nullptr);
    eng::KeyValueStore::close();
    world.storeDir.reset();
}

/// A world open for this object's lifetime, for programs without a test fixture (the benchmarks).
class ScopedGameWorld {
public:
    /// Opens the world on `resourceRoot` with a store folder named after `tag`; see isOpen.
    ScopedGameWorld(const std::string& resourceRoot, const std::string& tag) {
        open_ = openGameWorld(world_, resourceRoot, tag, error_);
    }
    ~ScopedGameWorld() { closeGameWorld(world_); }
    ScopedGameWorld(const ScopedGameWorld&) = delete;
    ScopedGameWorld& operator=(const ScopedGameWorld&) = delete;

    /// True when every step of the set-up succeeded.
    bool isOpen() const { return open_; }
    /// Why the set-up failed ("" when it did not).
    const std::string& error() const { return error_; }

private:
    GameWorld world_;
    std::string error_;
    bool open_ = false;
};

/// Steps the director `frames` frames of 1/60 s.
inline void stepFrames(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Director::getInstance()->step(kFrame);
}

/// The running play scene's board (null outside play).
inline MapLayer* runningBoard() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto* play = scene ? dynamic_cast<GameScene*>(scene->getChildByTag(board::kTagPlayScene)) : nullptr;
    return play && play->getGameLayer() ? play->getGameLayer()->getMapLayer() : nullptr;
}

/// Puts the play scene of `level` on stage in place of whatever runs, as a level restart does, and
/// steps one frame (answers its board).
inline MapLayer* replaceWithLevel(int level) {
    UserData::sharedUserData()->curLevel = level;
    eng::Director::getInstance()->replaceScene(GameScene::scene());
    stepFrames();
    return runningBoard();
}

/// True while a reload or swap runs, a shot flies or the board scrolls, lowers or rises.
inline bool isBoardBusy(const MapLayer* map) {
    return map->getIsReadyLock() || map->getIsShotInFlight() || map->getMoveLayer()->getIsScrolling() ||
           map->getMoveLayer()->getIsLowering() || map->getMoveLayer()->getIsRising();
}

/// The fixed bubble keys of row `row`, "" for empty cells.
inline std::vector<std::string> rowKeys(MapLayer* map, int row) {
    std::vector<std::string> keys;
    for (int col = 0; col < board::kCols - (row & 1); ++col) {
        Bubble* b = map->getBubble(row, col);
        keys.push_back(b ? b->getBubbleData().key : "");
    }
    return keys;
}

/// A bubble of `key` whose body hangs on its springs in `cell`, its picture on the bubble layer, but not
/// entered in the grid: a test drops it or places it.
inline Bubble* hangBubble(MapLayer* map, const char* key, RowCol cell) {
    Bubble* b = Bubble::create(BubbleData::SharedBubbleDate()->GetBubbleDateByKey(key), map);
    b->initBody(map->getWorld(), map->getAnchorA(), cell, true, 2);
    map->getBubbleLayer()->addChild(b, board::kZBubbleLayer);
    return b;
}

/// A fixed bubble of `key` hanging on its springs in `cell`, entered in the grid and the list of placed
/// bubbles as the level loader places one.
inline Bubble* placeFixed(MapLayer* map, const char* key, RowCol cell) {
    Bubble* b = hangBubble(map, key, cell);
    map->setBubble(cell.row, cell.col, b);
    b->setRowColIndex(cell.row, cell.col);
    map->getPlacedBubbles().push_back(b);
    return b;
}

/// Number of bubbles in the grid.
inline int gridCount(MapLayer* map) {
    int n = 0;
    for (int row = 0; row < board::kRows; ++row)
        for (int col = 0; col < board::kCols; ++col)
            if (map->getBubble(row, col)) ++n;
    return n;
}

} // namespace gametest
