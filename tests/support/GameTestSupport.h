// The fixture the play-scene tests share: the world of GameWorld.h opened before and closed after every
// test, a seeded lrand48, and a player's hands: touches through the touch dispatcher and frames of
// 1/60 s. Each area derives from it and names its resources, seed and own helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "GameWorld.h"

namespace gametest {

class GameTest : public ::testing::Test {
protected:
    /// `tag` names the temporary store folder; `seed` seeds lrand48 once the world is open.
    GameTest(std::string tag, long seed) : tag_(std::move(tag)), seed_(seed) {}

    /// The resource folder the test plays from.
    virtual std::string resourceRoot() const = 0;
    /// True while the board is still moving; an area adds the signs of motion it cares about.
    virtual bool isBusy() const { return isBoardBusy(board()); }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(openGameWorld(world_, resourceRoot(), tag_, error)) << error;
        srand48(seed_);
    }

    void TearDown() override { closeGameWorld(world_); }

    /// Ends the running scene and starts a fresh director for the next level of a table test.
    void restart() {
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance().clear();
        setUpDirector();
    }

    /// Runs the play scene of `level` the way the loading interstitial does; the scene is on stage after
    /// one frame (answers its board).
    MapLayer* enterLevel(int level) {
        UserData::sharedUserData()->curLevel = level;
        eng::Director::getInstance()->runWithScene(GameScene::scene());
        step();
        return board();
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

    /// Plays frames until the board has not been busy for 20 frames in a row (at most `limit` frames).
    void stepUntilQuiet(int limit) {
        int quiet = 0;
        for (int n = 0; n < limit && quiet < 20; ++n) {
            step();
            quiet = isBusy() ? 0 : quiet + 1;
        }
    }

    /// Runs the play scene of `level` and plays frames until its ready bubbles are in place and the
    /// board has been quiet (at most `quietLimit` frames); answers the board, null when it never got ready.
    MapLayer* startSettledLevel(int level, int quietLimit) {
        enterLevel(level);
        stepUntilReady();
        if (!board() || !board()->getIsBoardReady()) return nullptr;
        stepUntilQuiet(quietLimit);
        return board();
    }

    /// The running play scene's board (null outside play).
    MapLayer* board() const { return runningBoard(); }
    /// The running play scene's game layer (null outside play).
    GameLayer* layer() const { return board() ? board()->getGameLayer() : nullptr; }

    /// Steps the director `frames` frames of 1/60 s.
    void step(int frames = 1) { stepFrames(frames); }

    /// The director's touch dispatcher, where a player's fingers arrive.
    eng::TouchDispatcher& touches() { return *eng::Director::getInstance()->getTouchDispatcher(); }
    /// A finger goes down at `p` (design units).
    void down(const eng::Vec2& p, int id = 0) { touches().touchBegan(id, p); }
    /// A finger moves to `p` (design units).
    void move(const eng::Vec2& p, int id = 0) { touches().touchMoved(id, p); }
    /// A finger lifts at `p` (design units).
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

    GameWorld world_;

private:
    std::string tag_;
    long seed_;
};

} // namespace gametest
