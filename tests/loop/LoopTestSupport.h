// Shared set-up of the core-loop tests: the loop fixture resources with small animations in the shared
// play-scene world, fresh for every test, and a player's hands aiming from the launcher.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "../support/GameTestSupport.h"
#include "../support/LogCapture.h"
#include "ContactListener.h"
#include "DownLayer.h"
#include "LineContainer.h"
#include "MaoQiu.h"
#include "RemoveLogic.h"

namespace looptest {

using gametest::gridCount;
using gametest::kFrame;
using gametest::rowKeys;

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

class LoopTest : public gametest::GameTest {
protected:
    LoopTest() : GameTest("loop", 11) {}

    std::string resourceRoot() const override { return fixtureRoot(); }

    void TearDown() override {
        // The next test starts with the log as a fresh program has it, whatever this one did to it.
        eng::setLogSink(nullptr);
        eng::setLogLevel(eng::LogLevel::Info);
        GameTest::TearDown();
    }

    /// Runs the play scene of `level` and plays frames until its ready bubbles are in place and the
    /// board has settled (answers the board, null when it never got ready).
    MapLayer* startLevel(int level) { return startSettledLevel(level, kSettleLimit); }

    /// Plays frames until the reload or swap is over and the board neither scrolls nor wobbles past its
    /// band (at most `limit` frames).
    void settle(int limit = kSettleLimit) { stepUntilQuiet(limit); }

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

private:
    static constexpr int kSettleLimit = 600;
};

} // namespace looptest
