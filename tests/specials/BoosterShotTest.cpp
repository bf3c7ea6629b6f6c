// The three booster shots on the board: the ready bubble turned as the booster buttons turn it, then
// fired for real: bombs and rainbows beside gems, a rainbow's reach up a tall board, a fire ball put out
// by a gem, and bombs and rainbows that only meet the top bar.
#include "BodyBridge.h"
#include "KindsTestSupport.h"

namespace {

using specialstest::SpecialsTest;

enum class Booster { Bomb, Fire, Rainbow };

void turn(Bubble* ready, Booster booster) {
    switch (booster) {
    case Booster::Bomb:
        ready->changeToZhaDan();
        break;
    case Booster::Fire:
        ready->changeToHuoQiu();
        break;
    case Booster::Rainbow:
        ready->changeToCaiQiu();
        break;
    }
}

TEST_F(SpecialsTest, BoosterShotsTakeTheirPictureAndMarkAndOnlyTheFireBallIsASensor) {
    struct Case {
        Booster booster;
        const char* armature;
        bool fire, bomb, rainbow;
        int z;
    };
    // The rainbow first: it keeps the ready bubbles' drawing order, the other two draw above the board.
    const Case cases[] = {{Booster::Rainbow, "caiqiu", false, false, true, board::kZReadyBubble},
                          {Booster::Bomb, "zhadan", false, true, false, board::kZSkillShot},
                          {Booster::Fire, "fireball", true, false, false, board::kZSkillShot}};
    MapLayer* map = startLevel(specialstest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    Bubble* ready = map->getSlot1Bubble();
    // Turned one after the other, as switching buttons does: the last mark set is the only one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armature);
        turn(ready, c.booster);
        EXPECT_EQ(ready->getBubbleData().armature, c.armature);
        ASSERT_NE(ready->getArmature(), nullptr);
        EXPECT_EQ(ready->getArmature()->getName(), c.armature);
        EXPECT_EQ(specialstest::movementOf(ready), std::string(c.armature) + "_Round");
        EXPECT_EQ(bridge::nodeOfBody(ready->GetBody()), ready->getPicture());
        EXPECT_EQ(ready->getIsHuoQiu(), c.fire);
        EXPECT_EQ(ready->getIsZhaDan(), c.bomb);
        EXPECT_EQ(ready->getIsCaiQiu(), c.rainbow);
        EXPECT_TRUE(ready->getIsSkill());
        EXPECT_EQ(ready->GetBody()->GetFixtureList()->IsSensor(), c.fire);
        EXPECT_EQ(ready->getLocalZOrder(), c.z);
    }
}

TEST_F(SpecialsTest, ABombOrARainbowMeetingAGemLeavesTheGem) {
    struct Case {
        const char* name;
        Booster booster;
        bool redsPop; // the reds either side of the bomb's landing cell
    };
    for (const Case& c : {Case{"bomb", Booster::Bomb, true}, Case{"rainbow", Booster::Rainbow, false}}) {
        SCOPED_TRACE(c.name);
        MapLayer* map = startLevel(specialstest::kGemAndReds);
        ASSERT_NE(map, nullptr);
        const int before = specialstest::gridCount(map);
        Bubble* shot = keepReady();
        turn(shot, c.booster);
        shootStraightUp();
        settle();
        // The rainbow hit the gem: its key is the gem's, and gems never pop by a rainbow.
        std::vector<RowCol> gemCells{{2, 5}};
        GetAround(2, 5, gemCells);
        for (const RowCol& g : gemCells) EXPECT_NE(map->getBubble(g.row, g.col), nullptr);
        EXPECT_EQ(map->getBubble(4, 4) == nullptr, c.redsPop);
        EXPECT_EQ(map->getBubble(4, 6) == nullptr, c.redsPop);
        EXPECT_EQ(map->getBubble(4, 5), nullptr) << "a booster shot never lands";
        EXPECT_EQ(specialstest::gridCount(map), before - (c.redsPop ? 2 : 0));
        EXPECT_EQ(shot->getParent(), nullptr);
        EXPECT_EQ(shot->GetBody(), nullptr);
        EXPECT_EQ(layer()->getScore(), c.redsPop ? 10 : 0);
        restart();
    }
}

TEST_F(SpecialsTest, ARainbowReachesItsKeyFromTenRowsAboveTheLowestRowDown) {
    MapLayer* map = startLevel(specialstest::kTallRainbow);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getMoveLayer()->getLowestRow(), 14);
    Bubble* shot = keepReady();
    shot->changeToCaiQiu();
    shootStraightUp();
    settle();
    EXPECT_TRUE(shot->getIsRemove());
    EXPECT_NE(map->getBubble(3, 1), nullptr) << "row 3 is above row 14 - 10";
    EXPECT_EQ(map->getBubble(4, 1), nullptr);
    EXPECT_EQ(map->getBubble(8, 1), nullptr);
    EXPECT_EQ(specialstest::rowKeys(map, 14),
              (std::vector<std::string>{"blue", "", "", "", "", "", "", "", "", "", ""}));
    for (int row = 0; row < 15; ++row)
        EXPECT_NE(map->getBubble(row, 0), nullptr) << "blue column, row " << row;
}

TEST_F(SpecialsTest, AFireBallPutOutByAGemStillBurnsWhatItTouchedBeforeInThatFrame) {
    // Two releases whose fire ball meets a red and the gem in the same frame, in either order.
    struct Case {
        const char* name;
        float dx; // release point right of ready slot 1, 500 units above it
        RowCol red;
        bool redPops;
    };
    for (const Case& c :
         {Case{"red before the gem", 88.f, {3, 6}, true}, Case{"red after the gem", -64.f, {3, 3}, false}}) {
        SCOPED_TRACE(c.name);
        MapLayer* map = startLevel(specialstest::kFireAndGem);
        ASSERT_NE(map, nullptr);
        Bubble* fire = keepReady();
        fire->changeToHuoQiu();
        shoot(map->getReadyPos(1) + eng::Vec2(c.dx, 500.f));
        settle();
        EXPECT_EQ(map->getBubble(c.red.row, c.red.col) == nullptr, c.redPops);
        std::vector<RowCol> gemCells{{2, 5}};
        GetAround(2, 5, gemCells);
        for (const RowCol& g : gemCells) EXPECT_NE(map->getBubble(g.row, g.col), nullptr);
        // Ended at the gem: it never reached the yellow row behind it.
        EXPECT_TRUE(fire->getIsRemoving());
        EXPECT_EQ(fire->getParent(), nullptr);
        for (int col = 0; col < board::kCols; ++col) EXPECT_NE(map->getBubble(0, col), nullptr);
        restart();
    }
}

TEST_F(SpecialsTest, ABombOrARainbowThatMeetsOnlyTheTopBarEndsThereAndPopsNothing) {
    struct Case {
        const char* name;
        Booster booster;
        const char* removal;
    };
    for (const Case& c :
         {Case{"bomb", Booster::Bomb, "zhadan_Remove"}, Case{"rainbow", Booster::Rainbow, "caiqiu_Remove"}}) {
        SCOPED_TRACE(c.name);
        MapLayer* map = startLevel(specialstest::kOpenMiddle);
        ASSERT_NE(map, nullptr);
        const int before = specialstest::gridCount(map);
        Bubble* shot = keepReady();
        turn(shot, c.booster);
        shootStraightUp();
        Bubble* copy = nullptr;
        for (int n = 0; n < 120 && !copy; ++n) {
            step();
            for (eng::Node* child : map->getBubbleLayer()->getChildren())
                if (auto* b = dynamic_cast<Bubble*>(child); b && specialstest::movementOf(b) == c.removal)
                    copy = keep(b);
        }
        ASSERT_NE(copy, nullptr) << "the shot's end is shown where it met the bar";
        EXPECT_EQ(shot->getParent(), nullptr);
        const std::pair<float, float> landing = map->getLandingCell();
        const eng::Vec2 cell = map->getPosByRowAndCol(int(landing.first), int(landing.second)) -
                               eng::Vec2(0.f, map->getScrollOffset());
        EXPECT_NEAR(copy->getPicture()->getPositionX(), cell.x, 0.01f);
        EXPECT_NEAR(copy->getPicture()->getPositionY(), cell.y, 0.01f);
        EXPECT_EQ(copy->GetBody(), nullptr);
        settle();
        EXPECT_EQ(copy->getParent(), nullptr);
        EXPECT_EQ(specialstest::gridCount(map), before) << "nothing landed, nothing popped";
        EXPECT_EQ(map->getPlacedBubbles().size(), size_t(before));
        EXPECT_EQ(layer()->getScore(), 0);
        restart();
    }
}

} // namespace
