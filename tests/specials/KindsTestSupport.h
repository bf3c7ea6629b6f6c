// Shared set-up of the special-bubble tests: the specials fixture resources (every special kind, gems
// in three colours and the three booster shots, all with small animations) in the shared play-scene
// world, fresh for every test, and ways to watch a bubble after it has left the board.
#pragma once

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "../support/GameTestSupport.h"
#include "ContactListener.h"
#include "DownLayer.h"
#include "NameFormat.h"
#include "RemoveLogic.h"

namespace specialstest {

using gametest::gridCount;
using gametest::kFrame;
using gametest::rowKeys;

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

class SpecialsTest : public gametest::GameTest {
protected:
    SpecialsTest() : GameTest("specials", 3) {}

    /// The resource folder the test plays from.
    std::string resourceRoot() const override { return fixtureRoot(); }

    /// Busy also while a popping bubble is still on the board.
    bool isBusy() const override {
        if (GameTest::isBusy()) return true;
        for (eng::Node* child : board()->getBubbleLayer()->getChildren())
            if (child->getTag() == board::kTagPopping) return true;
        return false;
    }

    void TearDown() override {
        for (Bubble* b : kept_) b->release();
        kept_.clear();
        GameTest::TearDown();
    }

    /// Runs the play scene of `level` and plays frames until its ready bubbles are in place and the
    /// board has settled (answers the board, null when it never got ready).
    MapLayer* startLevel(int level) { return startSettledLevel(level, kSettleLimit); }

    /// Plays frames until a reload or swap is over, nothing flies, pops or falls and the board stands
    /// (at most `limit` frames).
    void settle(int limit = kSettleLimit) { stepUntilQuiet(limit); }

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

    std::vector<Bubble*> kept_;

private:
    static constexpr int kSettleLimit = 900;
};

/// The movement the bubble's picture plays now ("" without art).
inline std::string movementOf(const Bubble* b) {
    return b && b->getArmature() ? b->getArmature()->getAnimation()->getCurrentMovementID() : "";
}

} // namespace specialstest
