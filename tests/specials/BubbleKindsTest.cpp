// The board's special bubbles met by real shots: air bubbles the shot flies through, a black hole that
// swallows shots, a lightning bubble that clears its row, and gems hit by shots and landings.
#include "KindsTestSupport.h"

namespace {

using specialstest::SpecialsTest;

TEST_F(SpecialsTest, AShotThroughTwoAirBubblesInOneFramePopsOnlyTheFirst) {
    MapLayer* map = startLevel(specialstest::kTwoAirs);
    ASSERT_NE(map, nullptr);
    Bubble* left = keep(map->getBubble(0, 4));
    Bubble* right = keep(map->getBubble(0, 5));
    // Aimed exactly between the two: the shot starts touching both in the same step.
    shoot((map->getPosByRowAndCol(0, 4) + map->getPosByRowAndCol(0, 5)) * 0.5f);
    settle();

    const int popped = (left->getIsRemoveBack() ? 1 : 0) + (right->getIsRemoveBack() ? 1 : 0);
    EXPECT_EQ(popped, 1);
    Bubble* stays = left->getIsRemoveBack() ? right : left;
    EXPECT_EQ(map->getBubble(0, stays->getColumnIndex()), stays);
    EXPECT_EQ(layer()->getScore(), 20);
    // The shot flew on between them to the top bar and landed there.
    EXPECT_EQ(specialstest::gridCount(map), 4 + 1 + 1);
}

TEST_F(SpecialsTest, ABlackHoleSwallowsTwoShotsAndBurstsAtTheThirdForThreeHundred) {
    MapLayer* map = startLevel(specialstest::kBlackHole);
    ASSERT_NE(map, nullptr);
    Bubble* hole = keep(map->getBubble(0, 5));
    const int bubbles = specialstest::gridCount(map);
    struct Hit {
        int livesAfter;
        const char* hitMovement;
        const char* idleAfter;
    };
    const Hit hits[] = {{2, "heidong_Hit", "heidong_Static01"}, {1, "heidong_Hit01", "heidong_Static02"}};
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.hitMovement);
        Bubble* shot = keepReady();
        shootStraightUp();
        for (int n = 0; n < 120 && shot->getParent(); ++n) step();
        // Swallowed in the frame it touched: no body, no picture left, and nothing landed.
        EXPECT_EQ(shot->getParent(), nullptr);
        EXPECT_EQ(shot->GetBody(), nullptr);
        EXPECT_EQ(hole->getLefe(), hit.livesAfter);
        EXPECT_EQ(specialstest::movementOf(hole), hit.hitMovement);
        EXPECT_EQ(specialstest::gridCount(map), bubbles);
        settle();
        EXPECT_EQ(specialstest::movementOf(hole), hit.idleAfter);
        EXPECT_EQ(layer()->getScore(), 0);
    }
    Bubble* third = keepReady();
    shootStraightUp();
    settle();
    EXPECT_EQ(third->getParent(), nullptr);
    EXPECT_TRUE(hole->getIsRemoveBack());
    EXPECT_EQ(map->getBubble(0, 5), nullptr);
    EXPECT_EQ(layer()->getScore(), 300);
    EXPECT_EQ(specialstest::gridCount(map), bubbles - 1) << "the third shot did not land either";
}

TEST_F(SpecialsTest, ALightningStrikePopsTheColourAndLightningBubblesOfItsRowOnly) {
    MapLayer* map = startLevel(specialstest::kLightningRow);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(specialstest::rowKeys(map, 2),
              (std::vector<std::string>{"red", "lightning", "air", "rock", "blackhole", "lightning", "red",
                                        "blue", "gem", "gem", "gem"}));
    Bubble* shot = keepReady();
    shootStraightUp();
    settle();
    // The rock stays too: none of its neighbours is a colour bubble that popped.
    EXPECT_EQ(specialstest::rowKeys(map, 2), (std::vector<std::string>{"", "", "air", "rock", "blackhole", "",
                                                                       "", "", "gem", "gem", "gem"}));
    // The shot burst where it struck instead of landing.
    EXPECT_TRUE(shot->getIsRemoveBack());
    EXPECT_EQ(specialstest::rowKeys(map, 3),
              (std::vector<std::string>{"", "", "", "", "", "", "", "", "gem", "gem"}));
    EXPECT_EQ(layer()->getScore(), 3 * 5 + 5) << "two reds, a blue and the shot";
}

TEST_F(SpecialsTest, AGemShotWithItsOwnColourBurstsAndWithAnotherTakesTheShotsColour) {
    struct Case {
        const char* name;
        int level;
        bool bursts;
    };
    for (const Case& c : {Case{"own colour", specialstest::kRedGemRedShot, true},
                          Case{"another colour", specialstest::kRedGemBlueShot, false}}) {
        SCOPED_TRACE(c.name);
        MapLayer* map = startLevel(c.level);
        ASSERT_NE(map, nullptr);
        Bubble* gem = keep(map->getBubble(2, 5));
        ASSERT_EQ(gem->getBubbleData().variant, 1);
        Bubble* shot = keepReady();
        shootStraightUp();
        settle();
        std::vector<RowCol> parts;
        GetAround(2, 5, parts);
        if (c.bursts) {
            EXPECT_TRUE(gem->getIsRemoveBack());
            EXPECT_TRUE(shot->getIsRemoveBack()) << "the shot bursts with the gem";
            EXPECT_EQ(map->getBubble(2, 5), nullptr);
            for (const RowCol& p : parts) EXPECT_EQ(map->getBubble(p.row, p.col), nullptr);
            EXPECT_EQ(specialstest::gridCount(map), 11) << "only row 0 is left";
            EXPECT_EQ(layer()->getScore(), 5);
        } else {
            EXPECT_EQ(map->getBubble(2, 5), gem);
            EXPECT_EQ(gem->getBubbleData().variant, 3);
            ASSERT_NE(gem->getArmature(), nullptr);
            EXPECT_EQ(gem->getArmature()->getName(), "baoshi_3");
            for (const RowCol& p : parts) EXPECT_NE(map->getBubble(p.row, p.col), nullptr);
            // The shot became a fixed bubble in the cell under the gem.
            Bubble* landed = map->getBubble(4, 5);
            ASSERT_NE(landed, nullptr);
            EXPECT_EQ(landed->getBubbleData().key, "blue");
            EXPECT_EQ(shot->getParent(), nullptr);
            EXPECT_FALSE(shot->getIsRemoveBack()) << "removed, not burst";
            EXPECT_EQ(specialstest::gridCount(map), 11 + 7 + 1);
        }
        restart();
    }
}

TEST_F(SpecialsTest, ALandingThatClearsBesideAGemRecoloursItAndKeepsTheCombo) {
    MapLayer* map = startLevel(specialstest::kGemBesideReds);
    ASSERT_NE(map, nullptr);
    Bubble* gem = keep(map->getBubble(2, 5));
    ASSERT_EQ(gem->getBubbleData().variant, 2);
    // Up past the gem's lower right corner into the reds beside it.
    shoot(map->getPosByRowAndCol(4, 6));
    settle();
    ASSERT_EQ(map->getLandingCell(), std::make_pair(4.f, 6.f));
    EXPECT_EQ(map->getBubble(3, 6), nullptr);
    EXPECT_EQ(map->getBubble(4, 7), nullptr);
    EXPECT_EQ(map->getBubble(4, 6), nullptr);
    EXPECT_EQ(map->getBubble(2, 5), gem);
    EXPECT_EQ(gem->getBubbleData().variant, 1);
    ASSERT_NE(gem->getArmature(), nullptr);
    EXPECT_EQ(gem->getArmature()->getName(), "baoshi_1");
    // The clear counts: looking at the broken-up group again would have reset the combo to 0.
    EXPECT_EQ(map->getRemoveLogic()->getComboCount(), 1);
    EXPECT_EQ(layer()->getScore(), 3 * 5);
}

} // namespace
