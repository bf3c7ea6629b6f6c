// Shared set-up of the core-loop tests: the loop fixture resources with small animations, a temporary
// store, the recording host, a 720 x 1280 headless director, fresh singletons for every test, and a
// player's hands: touches through the touch dispatcher and frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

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
#include "LineContainer.h"
#include "MaoQiu.h"
#include "MapLayer.h"
#include "MoveLayerUtility.h"
#include "RemoveLogic.h"
#include "SoundControl.h"
#include "UpData.h"
#include "UserData.h"

namespace looptest {

constexpr float kFrame = 1.0f / 60.0f;

// Fixture levels (tests/fixtures/loop/res/Level).
constexpr int kOpenMiddle = 1;    // anchors at the sides, the middle column open to the top bar
constexpr int kTwoReds = 2;       // reds either side of the middle column
constexpr int kOneRed = 3;        // one red beside the middle column, a blue on the other side
constexpr int kHangingChains = 4; // chains hanging from the two reds, a rock and an air bubble among them
constexpr int kTwoShots = 5;      // the reds of kTwoReds with two shots
constexpr int kOneShot = 6;       // the open middle with a single shot
constexpr int kTwoKinds = 7;      // red and yellow ready kinds

inline std::string fixtureRoot() {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/loop/res";
}

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "shootpop-loop-XXXXXX").string();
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
        eng::ArmatureDataManager* manager = eng::ArmatureDataManager::getInstance();
        for (const BUBBLE_DATA& row : BubbleData::SharedBubbleDate()->GetBubbleDate())
            manager->addArmatureFileInfo(row.armatureFile);
        for (const Up_Ddata& row : UpData::SharedUpDate()->GetUpDate())
            manager->addArmatureFileInfo(row.armatureFile);
        for (const char* file :
             {"MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson", "MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson",
              "MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson", "Skill/tube/tube.ExportJson",
              "Skill/shandianEnd/shandianEnd.ExportJson", "Skill/glowEnd/glowEnd.ExportJson",
              "lightball/lightball.ExportJson"})
            manager->addArmatureFileInfo(file);
        srand48(11);
    }

    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::setLogLevel(eng::LogLevel::Info);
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

    /// Plays frames until the reload or swap is over and the board neither scrolls nor wobbles past its
    /// band (at most `limit` frames).
    void settle(int limit = 600) {
        int quiet = 0;
        for (int n = 0; n < limit && quiet < 20; ++n) {
            step();
            const MapLayer* map = board();
            const bool busy = map->getIsReadyLock() || map->getIsShotInFlight() ||
                              map->getMoveLayer()->getIsScrolling() || map->getMoveLayer()->getIsLowering() ||
                              map->getMoveLayer()->getIsRising();
            quiet = busy ? 0 : quiet + 1;
        }
    }

    eng::TouchDispatcher& touches() { return *eng::Director::getInstance()->getTouchDispatcher(); }
    void down(const eng::Vec2& p, int id = 0) { touches().touchBegan(id, p); }
    void move(const eng::Vec2& p, int id = 0) { touches().touchMoved(id, p); }
    void up(const eng::Vec2& p, int id = 0) { touches().touchEnded(id, p); }
    /// A tap: down, one frame, up.
    void tap(const eng::Vec2& p) {
        down(p);
        step();
        up(p);
    }
    /// One aimed release, as the script player's `shoot`: down, move, one frame, up.
    void shoot(const eng::Vec2& p) {
        down(p);
        move(p);
        step();
        up(p);
    }
    /// A release aimed from ready slot 1 at `degrees` above the horizontal (to the right), `distance` away.
    eng::Vec2 aimPoint(double degrees, double distance = 400.0) const {
        const eng::Vec2 from = board()->getReadyPos(1);
        const double r = degrees * 3.14159265358979323846 / 180.0;
        return eng::Vec2(float(from.x + distance * std::cos(r)), float(from.y + distance * std::sin(r)));
    }

    /// Plays frames until the shot has landed or gone (at most `limit`); answers the frames played.
    int stepUntilLanded(int limit = 300) {
        int n = 0;
        while (n < limit && board()->IsMoving()) {
            step();
            ++n;
        }
        return n;
    }

    host::FakeHost fakeHost;
    std::string storeDir_;
};

/// Log lines captured while alive (at debug level).
class LogCapture {
public:
    LogCapture() {
        eng::setLogLevel(eng::LogLevel::Debug);
        eng::setLogSink([this](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        eng::setLogSink(nullptr);
        eng::setLogLevel(eng::LogLevel::Info);
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;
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

} // namespace looptest
