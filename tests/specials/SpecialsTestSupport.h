// Shared set-up of the special-bubble tests: the specials fixture resources (every special kind, gems
// in three colours and the three booster shots, all with small animations), a temporary store, the
// recording host, a 720 x 1280 headless director, fresh singletons for every test, and a player's
// hands: touches through the touch dispatcher and frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "Bubble.h"
#include "BubbleData.h"
#include "ContactListener.h"
#include "DownData.h"
#include "DownLayer.h"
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
#include "RemoveLogic.h"
#include "SoundControl.h"
#include "UpData.h"
#include "UserData.h"

namespace specialstest {

constexpr float kFrame = 1.0f / 60.0f;

// Fixture levels (tests/fixtures/specials/res/Level).
constexpr int kTwoAirs = 1;         // two air bubbles side by side in row 0
constexpr int kBlackHole = 2;       // a black hole in row 0 above the launcher
constexpr int kLightningRow = 3;    // a row of every kind with a lightning bubble above the launcher
constexpr int kGemAndReds = 4;      // a red gem above the launcher, reds either side of the cell under it
constexpr int kTallRainbow = 5;     // fifteen rows: reds beside a blue column and a red bottom row
constexpr int kRedGemRedShot = 6;   // a red gem, red shots
constexpr int kRedGemBlueShot = 7;  // the same gem, blue shots
constexpr int kFireAndGem = 8;      // reds under a gem, in a fire ball's way
constexpr int kGemBesideReds = 9;   // a yellow gem, two reds by its lower right part
constexpr int kOpenMiddle = 10;     // anchors at the sides, the middle open to the top bar
constexpr int kLooseLightning = 11; // red, blue and a lightning bubble hanging in one column

inline std::string fixtureRoot() {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/specials/res";
}

class SpecialsTest : public ::testing::Test {
protected:
    /// The resource folder the test plays from.
    virtual std::string resourceRoot() const { return fixtureRoot(); }

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "shootpop-specials-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        storeDir_ = pattern;
        std::string error;
        ASSERT_TRUE(eng::KeyValueStore::open(storeDir_, &error)) << error;
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(resourceRoot()));
        host::setHost(&fakeHost);
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(720.f, 1280.f));
        director->setDesignResolutionSize(720.f, 1280.f, eng::ResolutionPolicy::FixedWidth);
        BubbleData::SharedBubbleDate()->initData();
        DownData::SharedDownDate()->initData();
        UpData::SharedUpDate()->initData();
        // The animations the tables name (gems in every colour), as the menu scene's preload does.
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
        for (const Up_Ddata& row : UpData::SharedUpDate()->GetUpDate())
            manager->addArmatureFileInfo(row.armatureFile);
        for (const char* file :
             {"Skill/fireball/fireball.ExportJson", "Skill/zhadan/zhadan.ExportJson",
              "Skill/caiqiu/caiqiu.ExportJson", "MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson",
              "MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson", "MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson",
              "Skill/tube/tube.ExportJson", "Skill/shandianEnd/shandianEnd.ExportJson",
              "Skill/glowEnd/glowEnd.ExportJson", "lightball/lightball.ExportJson"})
            manager->addArmatureFileInfo(file);
        srand48(3);
    }

    void TearDown() override {
        for (Bubble* b : kept_) b->release();
        kept_.clear();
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

    /// Ends the running scene and starts a fresh director for the next level of a table test.
    void restart() {
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance().clear();
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(720.f, 1280.f));
        director->setDesignResolutionSize(720.f, 1280.f, eng::ResolutionPolicy::FixedWidth);
    }

    /// Runs the play scene of `level` and plays frames until its ready bubbles are in place and the
    /// board has settled (answers the board, null when it never got ready).
    MapLayer* startLevel(int level) {
        UserData::sharedUserData()->curLevel = level;
        eng::Director::getInstance()->runWithScene(GameScene::scene());
        step();
        for (int n = 0; n < 2000 && !(board() && board()->getIsBoardReady()); ++n) step();
        if (!board() || !board()->getIsBoardReady()) return nullptr;
        settle();
        return board();
    }

    /// The running play scene's board (null outside play).
    MapLayer* board() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        auto* play = scene ? dynamic_cast<GameScene*>(scene->getChildByTag(board::kTagPlayScene)) : nullptr;
        return play && play->getGameLayer() ? play->getGameLayer()->getMapLayer() : nullptr;
    }
    GameLayer* layer() const { return board() ? board()->getGameLayer() : nullptr; }

    /// Steps the director `frames` frames of 1/60 s.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->step(kFrame);
    }

    /// Plays frames until a reload or swap is over, nothing flies, pops or falls and the board stands
    /// (at most `limit` frames).
    void settle(int limit = 900) {
        int quiet = 0;
        for (int n = 0; n < limit && quiet < 20; ++n) {
            step();
            const MapLayer* map = board();
            bool busy = map->getIsReadyLock() || map->getIsShotInFlight() ||
                        map->getMoveLayer()->getIsScrolling() || map->getMoveLayer()->getIsLowering() ||
                        map->getMoveLayer()->getIsRising();
            for (eng::Node* child : map->getBubbleLayer()->getChildren())
                if (child->getTag() == board::kTagPopping) busy = true;
            quiet = busy ? 0 : quiet + 1;
        }
    }

    eng::TouchDispatcher& touches() { return *eng::Director::getInstance()->getTouchDispatcher(); }
    /// One aimed release, as the script player's `shoot`: down, move, one frame, up.
    void shoot(const eng::Vec2& p) {
        touches().touchBegan(0, p);
        touches().touchMoved(0, p);
        step();
        touches().touchEnded(0, p);
    }
    /// A release aimed straight up from ready slot 1.
    void shootStraightUp() { shoot(board()->getReadyPos(1) + eng::Vec2(0.f, 500.f)); }

    /// The bubble in ready slot 1, kept alive until the test ends so it can be watched after it leaves.
    Bubble* keepReady() {
        Bubble* b = board()->getSlot1Bubble();
        if (b) keep(b);
        return b;
    }
    /// Keeps `b` alive until the test ends.
    Bubble* keep(Bubble* b) {
        b->retain();
        kept_.push_back(b);
        return b;
    }

    host::FakeHost fakeHost;
    std::string storeDir_;
    std::vector<Bubble*> kept_;
};

/// The fixed bubble keys of row `row`, "" for empty cells.
inline std::vector<std::string> rowKeys(MapLayer* map, int row) {
    std::vector<std::string> keys;
    for (int col = 0; col < board::kCols - (row & 1); ++col) {
        Bubble* b = map->getBubble(row, col);
        keys.push_back(b ? b->getBubbleData().key : "");
    }
    return keys;
}

/// Number of bubbles in the grid.
inline int gridCount(MapLayer* map) {
    int n = 0;
    for (int row = 0; row < board::kRows; ++row)
        for (int col = 0; col < board::kCols; ++col)
            if (map->getBubble(row, col)) ++n;
    return n;
}

/// The movement the bubble's picture plays now ("" without art).
inline std::string movementOf(const Bubble* b) {
    return b && b->getArmature() ? b->getArmature()->getAnimation()->getCurrentMovementID() : "";
}

} // namespace specialstest
