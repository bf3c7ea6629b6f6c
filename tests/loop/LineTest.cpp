// The aim line: which dots show for a clear aim, at the walls, for a fire ball and in front of a bubble,
// and how the dots creep forward.
#include <cmath>

#include "LoopTestSupport.h"

namespace {

using looptest::LoopTest;

// Indices of the visible dots.
std::vector<int> shownDots(LineContainer* line) {
    std::vector<int> out;
    for (size_t i = 0; i < line->getDots().size(); ++i)
        if (line->getDots()[i]->isVisible()) out.push_back(int(i));
    return out;
}

std::vector<int> upTo(int last) {
    std::vector<int> out;
    for (int i = 0; i <= last; ++i) out.push_back(i);
    return out;
}

// An aim point from slot 1 with direction (cos, sin) of the given cosine, upwards.
eng::Vec2 aimWithCosine(MapLayer* map, double c) {
    const eng::Vec2 from = map->getReadyPos(1);
    const double s = std::sqrt(1.0 - c * c);
    return eng::Vec2(float(from.x + 300.0 * c), float(from.y + 300.0 * s));
}

TEST_F(LoopTest, AimLineShowsTheDotsOfAClearPathUpToTheWallsAndTheTopPanel) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    LineContainer* line = map->getLineContainer();
    ASSERT_EQ(line->getDots().size(), size_t(LineContainer::kDotCount));
    const float panel = layer()->getUpPannelSize().height;
    // Straight up from (350, 470): the first test point above 1280 - panel - 35 ends the line.
    const int firstAboveTop = int(std::floor((1280.f - panel - 35.f - 470.f) / 50.f)) + 1;
    struct Case {
        const char* what;
        double cosine;
        bool fireBall;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"straight up to the top panel", 0.0, false, upTo(firstAboveTop - 1)},
        // cos 0.9: dot 8's test point (710) is tested mirrored (694), dot 9's (755) passes the band end
        // and is the last, drawn mirrored.
        {"mirrored at the right wall", 0.9, false, upTo(9)},
        // cos -0.95: dot 7 at 17.5 is mirrored to 18.5, dot 8 at -30 is the last.
        {"mirrored at the left wall", -0.95, false, upTo(8)},
        // The fire ball stays loaded from here on.
        {"a fire ball stops one dot before the band end", 0.9, true, upTo(7)},
        {"a fire ball at the left wall", -0.95, true, upTo(6)},
    };
    for (const Case& c : cases) {
        if (c.fireBall) map->getSlot1Bubble()->changeToHuoQiu();
        const eng::Vec2 p = aimWithCosine(map, c.cosine);
        down(p);
        step();
        EXPECT_EQ(shownDots(line), c.shown) << c.what;
        for (int i : c.shown) {
            const float x = line->getDots()[i]->getPositionX();
            EXPECT_TRUE(x >= 18.f && x <= 702.f) << c.what << ": dot " << i << " drawn at " << x;
        }
        touches().touchCancelled(0, p);
        line->setDrawing(false);
        step();
        EXPECT_TRUE(shownDots(line).empty()) << c.what << ": off hides every dot";
    }
}

TEST_F(LoopTest, AimLineEndsTwoDotsBeforeTheFirstBlockedTestPoint) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    LineContainer* line = map->getLineContainer();
    // Aim at the blue bubble in (0, 9): the first test point within 51.5 of it is blocked.
    Bubble* target = map->getBubble(0, 9);
    const eng::Vec2 at = target->getPicture()->getPosition() + eng::Vec2(0.f, map->getScrollOffset());
    const eng::Vec2 from = map->getReadyPos(1);
    const eng::Vec2 dir = (at - from) * (1.f / (at - from).length());
    int blocked = 0;
    while ((from + dir * (50.f * float(blocked)) - at).length() >= 51.5f) ++blocked;
    ASSERT_GT(blocked, 2);
    down(at);
    step();
    EXPECT_EQ(shownDots(line), upTo(blocked - 2));
}

TEST_F(LoopTest, AimLineDotsCreepForwardAndJumpBackEvery26Frames) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    LineContainer* line = map->getLineContainer();
    down(eng::Vec2(350.f, 1000.f));
    std::vector<int> phases;
    for (int i = 0; i < 27; ++i) {
        step();
        phases.push_back(line->getDotPhase());
    }
    std::vector<int> expected;
    for (int p = 2; p <= 50; p += 2) expected.push_back(p);
    expected.push_back(0);
    expected.push_back(2);
    EXPECT_EQ(phases, expected);
    // Dot 3 is drawn the phase further along than its test point.
    EXPECT_NEAR(line->getDots()[3]->getPositionY(), 470.f + 150.f + 2.f, 1e-3f);
}

} // namespace
