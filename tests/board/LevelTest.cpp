// Level files filled into the board: cells, positions, drawing order, covers, zone objects, and the
// level files the board refuses or mends.
#include "BoardTestSupport.h"
#include "BubbleDown.h"

namespace {

using boardtest::BoardTest;

TEST_F(BoardTest, LevelFileFillsCellsInFileOrder) {
    MapLayer* map = startLevel(1);
    ASSERT_NE(map, nullptr);
    struct Cell {
        int row, col;
        const char* key;
    };
    const Cell cells[] = {{0, 0, "red"}, {0, 1, "blue"},  {1, 0, "air"}, {2, 5, "gem"},
                          {2, 6, "gem"}, {0, 3, "noart"}, {2, 0, "red"}};
    const std::vector<Bubble*>& placed = map->getPlacedBubbles();
    ASSERT_EQ(placed.size(), std::size(cells));
    const std::vector<eng::Node*>& layerChildren = map->getBubbleLayer()->getChildren();
    ASSERT_EQ(layerChildren.size(), std::size(cells));
    for (size_t i = 0; i < std::size(cells); ++i) {
        const Cell& c = cells[i];
        Bubble* b = map->getBubble(c.row, c.col);
        ASSERT_NE(b, nullptr) << c.row << "," << c.col;
        EXPECT_EQ(b->getBubbleData().key, c.key);
        EXPECT_EQ(b->getRowIndex(), c.row);
        EXPECT_EQ(b->getColumnIndex(), c.col);
        // The file order is the list order and the drawing order among the fixed bubbles.
        EXPECT_EQ(placed[i], b);
        EXPECT_EQ(layerChildren[i], b);
        EXPECT_EQ(b->getLocalZOrder(), board::kZBubbleLayer);
        if (b->getPicture()) {
            EXPECT_EQ(b->getPicture()->getTag(), board::kTagBubblePicture);
            EXPECT_EQ(b->getPicture()->getPosition(), map->getPosByRowAndCol(c.row, c.col));
        }
    }
    // The gem's second cell has neither picture nor body but holds its cell.
    Bubble* gemPart = map->getBubble(2, 6);
    EXPECT_EQ(gemPart->getPicture(), nullptr);
    EXPECT_EQ(gemPart->GetBody(), nullptr);
    EXPECT_EQ(gemPart->getBubbleData().partIndex, 1);
    Bubble* gem = map->getBubble(2, 5);
    ASSERT_NE(gem->getArmature(), nullptr);
    EXPECT_EQ(gem->getArmature()->getArmatureName(), "baoshi_1");
    EXPECT_EQ(gem->getArmature()->getAnimation()->getCurrentMovementID(), "baoshi_1_Static");
    EXPECT_NE(gem->GetBody(), nullptr);
    // A kind whose art is missing still has a picture node, a body and springs.
    Bubble* noArt = map->getBubble(0, 3);
    EXPECT_EQ(noArt->getArmature(), nullptr);
    ASSERT_NE(noArt->getPicture(), nullptr);
    EXPECT_NE(noArt->GetBody(), nullptr);
    EXPECT_TRUE(noArt->getIsJoined());
    // Seven bubbles less the gem part: six bodies hang on four springs each.
    EXPECT_EQ(boardtest::fixedBubbleBodies(map), 6);
}

TEST_F(BoardTest, CoverAndZoneObjectsSitWhereTheFileSays) {
    MapLayer* map = startLevel(1);
    ASSERT_NE(map, nullptr);
    Bubble* covered = map->getBubble(0, 1);
    EXPECT_TRUE(covered->getIsFunction());
    ASSERT_NE(covered->getCoverPicture(), nullptr);
    EXPECT_EQ(covered->getCoverPicture()->getParent(), covered->getPicture());
    EXPECT_EQ(covered->getCoverPicture()->getTag(), board::kTagCover);
    EXPECT_EQ(covered->getCoverPicture()->getLocalZOrder(), board::kZCover);
    EXPECT_FALSE(map->getBubble(0, 0)->getIsFunction());

    // Stars lie behind the bubbles, also under a bubble, and follow their cells.
    for (RowCol c : {RowCol{0, 0}, RowCol{3, 3}}) {
        BubbleDown* star = map->getBubbleDown(c.row, c.col);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->getParent(), map);
        EXPECT_EQ(star->getLocalZOrder(), board::kZZoneObject);
        EXPECT_EQ(star->getRowIndex(), c.row);
        EXPECT_EQ(star->getColIndex(), c.col);
        EXPECT_EQ(star->getPosition(), map->getPosByRowAndCol(c.row, c.col));
        ASSERT_NE(star->getArmature(), nullptr);
        EXPECT_EQ(star->getArmature()->getAnimation()->getCurrentMovementID(), "star_Static");
    }
    EXPECT_LT(map->getBubbleDown(0, 0)->getLocalZOrder(), map->getBubbleLayer()->getLocalZOrder());
    EXPECT_EQ(map->getBubbleDown(0, 1), nullptr);

    // A hit plays once and the star returns to its idle movement.
    BubbleDown* star = map->getBubbleDown(3, 3);
    star->playHit();
    EXPECT_EQ(star->getArmature()->getAnimation()->getCurrentMovementID(), "star_Hit");
    step(10);
    EXPECT_EQ(star->getArmature()->getAnimation()->getCurrentMovementID(), "star_Static");
}

TEST_F(BoardTest, LoadsReplaceTheLevelAndBadFilesKeepIt) {
    LevelData* data = LevelData::getInstance();
    ASSERT_TRUE(data->InitLveleData(1));
    EXPECT_EQ(data->bubbles.size(), 7u);
    EXPECT_EQ(data->tiles.size(), 2u);
    EXPECT_EQ(data->ballNumber, 20);
    EXPECT_EQ(data->star3, 400);
    EXPECT_EQ(data->levelKey, "star");
    EXPECT_EQ(data->bubbles[1].cover, "cloud");
    EXPECT_EQ(data->bubbles[3].row, 2); // "x" is the row ...
    EXPECT_EQ(data->bubbles[3].col, 5); // ... and "y" the column

    ASSERT_TRUE(data->InitLveleData(5));
    EXPECT_EQ(data->bubbles.size(), 1u);
    EXPECT_TRUE(data->tiles.empty());
    // A missing file and a file without ready kinds change nothing.
    EXPECT_FALSE(data->InitLveleData(99));
    EXPECT_FALSE(data->InitLveleData(3));
    EXPECT_EQ(data->bubbles.size(), 1u);
    EXPECT_EQ(data->chances.size(), 2u);
}

TEST_F(BoardTest, EntriesOutsideTheGridAndOnTakenCellsAreSkipped) {
    MapLayer* map = startLevel(2);
    ASSERT_NE(map, nullptr);
    // Of six bubble entries only (0, 0) red (the first on its cell) and (0, 2) remain.
    EXPECT_EQ(map->getPlacedBubbles().size(), 2u);
    ASSERT_NE(map->getBubble(0, 0), nullptr);
    EXPECT_EQ(map->getBubble(0, 0)->getBubbleData().key, "red");
    EXPECT_NE(map->getBubble(0, 2), nullptr);
    EXPECT_EQ(map->getBubbleLayer()->getChildrenCount(), 2u);
    // The star outside the grid is dropped, the other stays.
    EXPECT_EQ(LevelData::getInstance()->tiles.size(), 1u);
    EXPECT_NE(map->getBubbleDown(0, 2), nullptr);
    step(stepUntilReady());
    EXPECT_TRUE(map->getIsBoardReady());
}

TEST_F(BoardTest, ALevelThatCannotBeLoadedIsNeitherEnteredNorBuilt) {
    // The board's fixture level 3 has no ready kinds; level 99 has no file at all.
    EXPECT_EQ(LevelData::checkLevel(3),
              "Level/Level_3.json: ObjChance: missing; ready bubbles need at least one kind");
    EXPECT_EQ(LevelData::checkLevel(99), "Level/Level_99.json: cannot be read");
    EXPECT_EQ(LevelData::checkLevel(1), "");

    MapLayer* playing = startLevel(1);
    ASSERT_NE(playing, nullptr);
    stepUntilReady();
    ASSERT_NE(playing->getReadyBubble(), nullptr);
    // Asking for a level that cannot be played gives no play scene: level 1 stays on stage, untouched.
    for (int level : {3, 99}) {
        UserData::sharedUserData()->curLevel = level;
        EXPECT_EQ(GameScene::scene(), nullptr) << level;
        // Nor does a board get built for it, even when asked for directly.
        GameScene* scene = dynamic_cast<GameScene*>(
            eng::Director::getInstance()->getRunningScene()->getChildByTag(board::kTagPlayScene));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(MapLayer::create(level, scene, scene->getWorld()), nullptr) << level;
        EXPECT_NE(LevelData::getInstance()->getLoadError().find("Level_" + std::to_string(level)),
                  std::string::npos);
        step(2);
        EXPECT_EQ(board(), playing) << level;
        EXPECT_EQ(LevelData::getInstance()->bubbles.size(), 7u);
    }
    // The board on stage still plays: its shapes were left alone, so its next ready bubble has a body.
    shoot({360.f, 1000.f});
    stepUntilQuiet(600);
    ASSERT_NE(playing->getReadyBubble(), nullptr);
    EXPECT_NE(playing->getReadyBubble()->GetBody(), nullptr);
}

} // namespace
