// Shared set-up of the board tests: the fixture resources with their small animations, a temporary
// store, the recording host, a 720 x 1280 headless director and fresh singletons for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <box2d/box2d.h>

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
#include "MapLayer.h"
#include "MoveLayerUtility.h"
#include "NameFormat.h"
#include "SoundControl.h"
#include "UpData.h"
#include "UserData.h"

namespace boardtest {

constexpr float kFrame = 1.0f / 60.0f;

inline std::string fixtureRoot() {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/board/res";
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "shootpop-board-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        storeDir_ = pattern;
        std::string error;
        ASSERT_TRUE(eng::KeyValueStore::open(storeDir_, &error)) << error;
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(fixtureRoot()));
        host::setHost(&fakeHost);
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(720.f, 1280.f));
        director->setDesignResolutionSize(720.f, 1280.f, eng::ResolutionPolicy::FixedWidth);
        BubbleData::SharedBubbleDate()->initData();
        DownData::SharedDownDate()->initData();
        UpData::SharedUpDate()->initData();
        // The animations the tables name, as the menu scene's preload registers them.
        eng::ArmatureDataManager* manager = eng::ArmatureDataManager::getInstance();
        for (const BUBBLE_DATA& row : BubbleData::SharedBubbleDate()->GetBubbleDate()) {
            if (row.variantCount < 1) {
                manager->addArmatureFileInfo(row.armatureFile);
                continue;
            }
            for (int n = 1; n <= row.variantCount; ++n) {
                std::string path;
                if (formatIntPattern(row.armatureFile, {n, n}, path)) manager->addArmatureFileInfo(path);
            }
        }
        for (const Down_Ddata& row : DownData::SharedDownDate()->GetDownDate())
            manager->addArmatureFileInfo(row.armatureFile);
        for (const Up_Ddata& row : UpData::SharedUpDate()->GetUpDate())
            manager->addArmatureFileInfo(row.armatureFile);
        srand48(7);
    }

    void TearDown() override {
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
        std::error_code ignored;
        std::filesystem::remove_all(storeDir_, ignored);
    }

    /// Runs the play scene of `level` the way the loading interstitial does; the scene is on stage after
    /// one frame.
    MapLayer* startLevel(int level) {
        UserData::sharedUserData()->curLevel = level;
        eng::Director::getInstance()->runWithScene(GameScene::scene());
        step();
        return board();
    }

    /// The running play scene's board (null outside play).
    MapLayer* board() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        auto* play = scene ? dynamic_cast<GameScene*>(scene->getChildByTag(board::kTagPlayScene)) : nullptr;
        return play && play->getGameLayer() ? play->getGameLayer()->getMapLayer() : nullptr;
    }

    /// Steps the director `frames` frames of 1/60 s.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->step(kFrame);
    }

    /// Steps until the board is ready (at most `limit` frames); answers the frames stepped.
    int stepUntilReady(int limit = 2000) {
        int n = 0;
        while (n < limit && !(board() && board()->getIsBoardReady())) {
            step();
            ++n;
        }
        return n;
    }

    host::FakeHost fakeHost;
    std::string storeDir_;
};

/// Number of bodies of the world that carry a fixed bubble's picture.
inline int fixedBubbleBodies(MapLayer* map) {
    int n = 0;
    for (b2Body* body = map->getWorld()->GetBodyList(); body; body = body->GetNext()) {
        Bubble* b = Bubble::fromPicture(reinterpret_cast<eng::Node*>(body->GetUserData().pointer));
        if (b && b->getRowIndex() != -1) ++n;
    }
    return n;
}

} // namespace boardtest
