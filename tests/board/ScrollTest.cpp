// The board scroller on a tall fixture: the opening scroll into the band, the ready bubbles half a second
// later, and rows far above the lowest bubble leaving physics and coming back.
#include <tuple>
#include <vector>

#include "BoardTestSupport.h"

namespace {

using boardtest::BoardTest;

TEST_F(BoardTest, OpeningScrollRisesIntoTheBandThenReadyBubblesFollowHalfASecondLater) {
    MapLayer* map = startLevel(4); // 40 rows: the lowest bubble starts far below the screen
    ASSERT_NE(map, nullptr);
    MoveLayer* scroller = map->getMoveLayer();
    MoveLayerUtility* utility = scroller->getUtility();
    // Ads are shown (not bought off): band 674 to 734 on 720 x 1280.
    EXPECT_EQ(scroller->getBandBottom(), 674);
    EXPECT_EQ(scroller->getBandTop(), 734);
    EXPECT_TRUE(scroller->getIsScrolling());
    EXPECT_FLOAT_EQ(scroller->getScrollStep(), 0.3f);
    // Only the anchors and the top bar have bodies while the pictures ride the bubble layer.
    EXPECT_EQ(boardtest::fixedBubbleBodies(map), 0);
    const float startLowest = utility->getLowestY();
    ASSERT_LT(startLowest, 0.f);

    int frames = 0;
    float previousOffset = map->getScrollOffset();
    while (!scroller->getIsOpeningDone() && frames < 1000) {
        step();
        ++frames;
        if (frames > 2 && !scroller->getIsOpeningDone()) {
            // 0.3 m a frame: 9.6 design units.
            EXPECT_NEAR(map->getScrollOffset() - previousOffset, 9.6f, 1e-2f) << "frame " << frames;
            EXPECT_FALSE(map->getIsBoardReady());
        }
        previousOffset = map->getScrollOffset();
    }
    ASSERT_TRUE(scroller->getIsOpeningDone());
    const float lowest = utility->getLowestY();
    EXPECT_GE(lowest, 674.f);
    EXPECT_LT(lowest, 674.f + 2 * 9.6f);
    EXPECT_FALSE(scroller->getIsScrolling());
    EXPECT_FLOAT_EQ(scroller->getScrollStep(), 0.1f);
    EXPECT_GT(boardtest::fixedBubbleBodies(map), 0);
    EXPECT_EQ(utility->getLowestRow(), 39);

    // Half a second: 29 frames without ready bubbles, the 30th makes them.
    step(29);
    EXPECT_FALSE(map->getIsBoardReady());
    EXPECT_EQ(map->getReadyBubble(), nullptr);
    step();
    EXPECT_TRUE(map->getIsBoardReady());
    ASSERT_NE(map->getReadyBubble(), nullptr);
    ASSERT_NE(map->getNextBubble(), nullptr);
    EXPECT_EQ(map->getReadyBubble()->getLocalZOrder(), board::kZReadyBubble);
    EXPECT_FALSE(map->getReadyBubble()->getIsFull());
    // Ready kinds come from the lowest rows: red and blue only.
    const std::string kind = map->getReadyBubble()->getBubbleData().key;
    EXPECT_TRUE(kind == "red" || kind == "blue") << kind;
}

TEST_F(BoardTest, RowsFarAboveTheLowestLoseTheirBodiesAndComeBack) {
    MapLayer* map = startLevel(4);
    ASSERT_NE(map, nullptr);
    stepUntilReady();
    step(5);
    const int lowest = map->getMoveLayer()->getLowestRow();
    ASSERT_EQ(lowest, 39);
    Bubble* high = map->getBubble(lowest - 13, 0);
    Bubble* kept = map->getBubble(lowest - 12, 0);
    EXPECT_EQ(high->GetBody(), nullptr);
    EXPECT_FALSE(high->getIsShow());
    EXPECT_TRUE(high->getIsSleep());
    EXPECT_FALSE(high->getPicture()->isVisible());
    EXPECT_NE(kept->GetBody(), nullptr);
    EXPECT_TRUE(kept->getIsShow());
    EXPECT_TRUE(kept->getPicture()->isVisible());
    // The lowest 13 rows keep their bodies: rows 27 to 39.
    int bodies = 0;
    for (int row = 27; row <= 39; ++row) bodies += 11 - (row & 1);
    EXPECT_EQ(boardtest::fixedBubbleBodies(map), bodies);

    // Clearing the bottom row brings row 26 back within reach.
    for (int col = 0; col < 10; ++col) {
        Bubble* b = map->getBubble(39, col);
        map->setBubble(39, col, nullptr);
        map->removePlacedBubble(b);
        b->removeBubble2();
    }
    step(3);
    EXPECT_EQ(map->getMoveLayer()->getLowestRow(), 38);
    EXPECT_NE(high->GetBody(), nullptr);
    EXPECT_TRUE(high->getIsShow());
    EXPECT_FALSE(high->getIsSleep());
    EXPECT_TRUE(high->getPicture()->isVisible());
    EXPECT_EQ(map->getBubble(lowest - 14, 0)->GetBody(), nullptr);
}

TEST_F(BoardTest, ShortBoardLowersUntilTheTopPanelLimit) {
    MapLayer* map = startLevel(5); // one bubble in row 0: the lowest point never reaches the band
    ASSERT_NE(map, nullptr);
    // The opening ends in the first frame without a scroll; the bodies stay.
    step();
    EXPECT_TRUE(map->getMoveLayer()->getIsOpeningDone());
    EXPECT_EQ(boardtest::fixedBubbleBodies(map), 1);
    stepUntilReady();
    step(200);
    // Lowering stops once the offset reaches -(panel height + 30), and goes no further.
    const float limit = -(GameLayer::kUpPannelSize.height + board::kTopPanelMargin);
    EXPECT_LE(map->getScrollOffset(), limit);
    EXPECT_GT(map->getScrollOffset(), limit - 2 * 3.2f);
    EXPECT_FALSE(map->getMoveLayer()->getIsScrolling());
    const float rest = map->getScrollOffset();
    step(30);
    EXPECT_FLOAT_EQ(map->getScrollOffset(), rest);
}

// The scans of every frame walk the list of occupied cells instead of the grid: after each landing, pop
// and fall (real shots into a tall board) and after cells emptied and filled by hand, the list is the
// walk over the grid, cell for cell and in its order.
TEST_F(BoardTest, OccupiedCellListFollowsEveryChangeOfTheGrid) {
    const auto walk = [](const MapLayer* map) {
        std::vector<std::tuple<int, int, const void*>> cells;
        for (int row = 0; row < board::kRows; ++row)
            for (int col = 0; col < RowWidth(row); ++col)
                if (const Bubble* b = map->getBubble(row, col)) cells.emplace_back(row, col, b);
        return cells;
    };
    const auto listed = [](const MapLayer* map) {
        std::vector<std::tuple<int, int, const void*>> cells;
        for (const auto& c : map->getOccupiedCells()) cells.emplace_back(c.row, c.col, c.item);
        return cells;
    };
    MapLayer* map = startSettledLevel(4, 300);
    ASSERT_NE(map, nullptr);
    auto before = walk(map);
    ASSERT_EQ(listed(map), before);
    int changes = 0;
    for (float x : {120.f, 600.f, 360.f, 200.f, 520.f}) {
        shoot({x, 1000.f});
        for (int frame = 0; frame < 240; ++frame) {
            step();
            const auto now = walk(map);
            ASSERT_EQ(listed(map), now) << "shot at x " << x << ", frame " << frame;
            if (now != before) ++changes;
            before = now;
        }
    }
    EXPECT_GT(changes, 0) << "the shots changed no cell: the list was never put to the test";

    // By hand: a cell emptied, set to what it holds, and filled again are seen at the next look.
    const int row = map->getOccupiedCells().back().row;
    const int col = map->getOccupiedCells().back().col;
    Bubble* bubble = map->getBubble(row, col);
    map->setBubble(row, col, nullptr);
    EXPECT_EQ(listed(map), walk(map));
    map->setBubble(row, col, nullptr);
    EXPECT_EQ(listed(map), walk(map));
    map->setBubble(row, col, bubble);
    EXPECT_EQ(listed(map), walk(map));
    EXPECT_EQ(map->getOccupiedCells().back().item, bubble);
}

} // namespace
