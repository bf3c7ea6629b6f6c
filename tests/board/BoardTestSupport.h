// Shared set-up of the board tests: the board fixture resources with their small animations in the
// shared play-scene world, fresh for every test.
#pragma once

#include <string>

#include <box2d/box2d.h>

#include "../support/GameTestSupport.h"
#include "BodyBridge.h"
#include "NameFormat.h"

namespace boardtest {

using gametest::kFrame;

inline std::string fixtureRoot() {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/board/res";
}

class BoardTest : public gametest::GameTest {
protected:
    BoardTest() : GameTest("board", 7) {}

    std::string resourceRoot() const override { return fixtureRoot(); }

    /// Runs the play scene of `level` the way the loading interstitial does; the scene is on stage after
    /// one frame.
    MapLayer* startLevel(int level) { return enterLevel(level); }
};

/// Number of bodies of the world that carry a fixed bubble's picture.
inline int fixedBubbleBodies(MapLayer* map) {
    int n = 0;
    bridge::forEachBubbleBody(map->getWorld(), [&n](b2Body*, const Bubble* b) {
        if (!bridge::isShot(b)) ++n;
    });
    return n;
}

} // namespace boardtest
