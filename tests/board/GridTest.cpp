// The grid: valid cells, neighbours, cell centres, the nearest empty cell, the clear-point test, ready
// positions and the band of the scroller.
#include <vector>

#include "BoardTestSupport.h"

namespace {

using boardtest::BoardTest;

TEST(Grid, ValidCellsFollowTheOffsetRows) {
    struct Case {
        int row, col;
        bool valid;
    };
    const Case cases[] = {{0, 0, true},     {0, 10, true},   {1, 10, false},  {1, 9, true},   {199, 9, true},
                          {199, 10, false}, {198, 10, true}, {200, 0, false}, {0, -1, false}, {-1, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(IsValidPos(c.row, c.col), c.valid) << c.row << "," << c.col;
}

TEST(Grid, NeighboursComeInTheFixedOrder) {
    struct Case {
        int row, col;
        std::vector<RowCol> expected;
    };
    const Case cases[] = {
        {0, 0, {{0, 1}, {1, 0}}},
        {1, 9, {{1, 8}, {0, 9}, {2, 9}, {0, 10}, {2, 10}}},
        {2, 5, {{2, 4}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}}},
        {3, 5, {{3, 4}, {3, 6}, {2, 5}, {4, 5}, {2, 6}, {4, 6}}},
        {199, 0, {{199, 1}, {198, 0}, {198, 1}}},
        {1, 10, {}},
    };
    for (const Case& c : cases) {
        std::vector<RowCol> out;
        GetAround(c.row, c.col, out);
        EXPECT_EQ(out, c.expected) << c.row << "," << c.col;
    }
    // The list is appended to, not replaced.
    std::vector<RowCol> out{{7, 7}};
    GetAround(0, 0, out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(Grid, BandFollowsTheScreenShapeAndTheBanner) {
    struct Case {
        float w, h;
        bool ads;
        int top, bottom;
    };
    const Case cases[] = {{720, 1280, false, 670, 610},
                          {720, 1280, true, 734, 674},
                          {960, 1280, false, 798, 738},
                          {960, 1280, true, 862, 802},
                          // Exactly 1.4 counts as the wide table.
                          {1000, 1400, false, 870, 810}};
    for (const Case& c : cases) {
        int top = 0, bottom = 0;
        MoveLayer::computeBand(c.w, c.h, c.ads, top, bottom);
        EXPECT_EQ(top, c.top) << c.w << "x" << c.h << " ads " << c.ads;
        EXPECT_EQ(bottom, c.bottom) << c.w << "x" << c.h << " ads " << c.ads;
    }
}

TEST_F(BoardTest, CellCentresAndReadySlots) {
    MapLayer* map = startLevel(5);
    ASSERT_NE(map, nullptr);
    ASSERT_FLOAT_EQ(map->getScrollOffset(), 0.f);
    EXPECT_FLOAT_EQ(map->getPosByRowAndCol(0, 0).x, 35.f);
    EXPECT_FLOAT_EQ(map->getPosByRowAndCol(0, 0).y, 1247.5f);
    EXPECT_FLOAT_EQ(map->getPosByRowAndCol(1, 0).x, 67.5f);
    EXPECT_NEAR(map->getPosByRowAndCol(1, 0).y, 1191.226, 1e-3);
    EXPECT_FLOAT_EQ(map->getPosByRowAndCol(0, 10).x, 685.f);
    EXPECT_FLOAT_EQ(map->getPosByRowAndCol(1, 9).x, 652.5f);
    // A negative odd row keeps the sign of the remainder and shifts left.
    EXPECT_FLOAT_EQ(map->getPosByRowAndCol(-1, 0).x, 2.5f);
    // The offset moves every centre.
    map->setScrollOffset(-40.f);
    EXPECT_FLOAT_EQ(map->getPosByRowAndCol(0, 0).y, 1207.5f);
    map->setScrollOffset(0.f);

    EXPECT_EQ(map->getLauncher()->getPosition(), eng::Vec2(360.f, 400.f));
    EXPECT_EQ(map->getReadyPos(1), eng::Vec2(350.f, 470.f));
    EXPECT_EQ(map->getReadyPos(2), eng::Vec2(352.f, 355.f));
    const float w = map->getLauncher()->getContentSize().width;
    EXPECT_EQ(map->getReadyPos(10), eng::Vec2(360.f + w * 0.25f + 7.f, 363.f));
    EXPECT_EQ(map->getReadyPos(3), eng::Vec2());
}

TEST_F(BoardTest, NearestEmptyCellSkipsTakenCellsAndLaterCellWinsTies) {
    MapLayer* map = startLevel(5); // one red bubble in (0, 0)
    ASSERT_NE(map, nullptr);
    // On the centre of the taken cell the answer is the nearest free neighbour.
    auto cell = map->GetRowColByPos(35, 1247);
    EXPECT_EQ(cell, std::make_pair(1.f, 0.f));
    // Halfway between two empty cells of a row: the right-hand one.
    const eng::Vec2 left = map->getPosByRowAndCol(5, 3);
    cell = map->GetRowColByPos(int(left.x + 32.5f), int(left.y));
    EXPECT_EQ(cell, std::make_pair(5.f, 4.f));
    EXPECT_EQ(map->GetRowColByPos(int(left.x + 32.5f), int(left.y), eng::Vec2(1.f, 1.f)), cell);
}

TEST_F(BoardTest, ClearPointIgnoresAirAndUnjoinedBubbles) {
    MapLayer* map = startLevel(1);
    ASSERT_NE(map, nullptr);
    const eng::Vec2 red = map->getPosByRowAndCol(0, 0);
    const eng::Vec2 air = map->getPosByRowAndCol(1, 0);
    EXPECT_FALSE(map->GetRowColIsNullByPos(int(red.x), int(red.y - 50.f)));
    EXPECT_TRUE(map->GetRowColIsNullByPos(int(red.x), int(red.y - 52.f)));
    // The air bubble in (1, 0) is no obstacle; the red in (2, 0) under it is, 56 units further down.
    EXPECT_TRUE(map->GetRowColIsNullByPos(int(air.x + 30.f), int(air.y)));
    // A gem covers its neighbour cells too: (3, 5) is empty and 65 from the gem's centre, yet not clear.
    const eng::Vec2 below = map->getPosByRowAndCol(3, 5);
    EXPECT_FALSE(map->GetRowColIsNullByPos(int(below.x), int(below.y)));
    // Without its joints a bubble is not an obstacle.
    map->getBubble(0, 0)->removeJoint();
    EXPECT_TRUE(map->GetRowColIsNullByPos(int(red.x), int(red.y - 50.f)));
}

} // namespace
