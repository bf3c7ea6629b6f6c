// Hairballs: what a bounce scores, how they come, grow, turn red and go after landings, and a real
// bounce of a falling bubble.
#include "LoopTestSupport.h"

namespace {

using looptest::LoopTest;

TEST(Hairball, BouncePointsGrowWithEveryHitAndDoubleWithABigCombo) {
    struct Case {
        int level, hits, combo, points;
    };
    const Case cases[] = {
        {1, 1, 0, 10},   {1, 2, 0, 20}, {1, 3, 0, 30}, {1, 4, 0, 80}, {1, 1, 4, 10},
        {1, 1, 5, 25},   {2, 1, 0, 25}, {2, 1, 5, 50}, {3, 1, 0, 50}, {3, 1, 5, 100},
        {3, 5, 5, 1000}, {0, 1, 0, 0},  {4, 2, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaoQiu::bouncePoints(c.level, c.hits, c.combo), c.points)
            << "level " << c.level << " hit " << c.hits << " combo " << c.combo;
}

// The movement each hairball's picture plays.
std::string movement(MaoQiu* h) {
    return h->getPicture() ? h->getPicture()->getAnimation()->getCurrentMovementID() : "";
}

TEST_F(LoopTest, HairballsComeGrowTurnRedAndGoAfterLandings) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    DownLayer* down = map->getDownLayer();
    for (int i = 0; i < MaoQiu::kPlaceCount; ++i) down->addMaoQiu();
    for (int place = 0; place < MaoQiu::kPlaceCount; ++place) {
        MaoQiu* h = down->getMaoQiu(place);
        ASSERT_NE(h, nullptr) << "six clearing shots fill the six places";
        EXPECT_EQ(h->getlevel(), 1);
        EXPECT_EQ(h->getContainer()->getPosition(), MaoQiu::placePosition(place));
        EXPECT_EQ(movement(h), "maoqiu_lan_Add");
    }
    MaoQiu* blue = down->getMaoQiu(0);
    blue->changeToHong();
    EXPECT_EQ(blue->getlevel(), 3);
    EXPECT_EQ(movement(blue), "maoqiu_hong_Add02");
    MaoQiu* grown = down->getMaoQiu(1);
    grown->addLevel();
    EXPECT_EQ(movement(grown), "maoqiu_huang_Add");
    grown->addLevel();
    EXPECT_EQ(grown->getlevel(), 3);
    EXPECT_EQ(movement(grown), "maoqiu_hong_Add");
    grown->addLevel();
    EXPECT_EQ(grown->getlevel(), 3) << "red is the top";
    step(10);
    EXPECT_EQ(movement(grown), "maoqiu_hong_Static") << "back to idle when the movement ends";

    // With every place taken and every hairball red, a clearing shot changes nothing.
    for (int place = 2; place < MaoQiu::kPlaceCount; ++place) down->getMaoQiu(place)->changeToHong();
    down->addMaoQiu();
    for (int place = 0; place < MaoQiu::kPlaceCount; ++place)
        EXPECT_EQ(down->getMaoQiu(place)->getlevel(), 3);

    // A missed shot takes a hairball of the highest level first.
    down->getMaoQiu(3)->removeMaoQiu();
    down->setMaoQiu(3, nullptr);
    down->addMaoQiu(); // the empty place gets a blue one
    ASSERT_NE(down->getMaoQiu(3), nullptr);
    ASSERT_EQ(down->getMaoQiu(3)->getlevel(), 1);
    for (int missed = 0; missed < 5; ++missed) {
        down->deleteMaoQiu();
        EXPECT_NE(down->getMaoQiu(3), nullptr) << "the blue one stays while red ones are left";
    }
    down->deleteMaoQiu();
    EXPECT_EQ(down->getMaoQiu(3), nullptr);
    down->deleteMaoQiu(); // none left: nothing happens
    step(10);
    EXPECT_EQ(down->getChildrenCount(), 0u) << "each hairball left the scene after its Remove movement";
}

TEST_F(LoopTest, AFallingBubbleBouncingOnABlueHairballScoresTenForItsFirstHit) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    DownLayer* down = map->getDownLayer();
    srand48(1); // the first empty place drawn is place 0 with this seed
    down->addMaoQiu();
    int place = 0;
    while (!down->getMaoQiu(place)) ++place;
    MaoQiu* hairball = down->getMaoQiu(place);
    const eng::Vec2 at = MaoQiu::placePosition(place);

    Bubble* b = gametest::hangBubble(map, "red", RowCol{8, 5});
    b->fallBubble();
    b->GetBody()->SetTransform(b2Vec2((at.x + 6.f) / 32.f, (at.y + 120.f) / 32.f), 0.f);
    b->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    b->retain();
    const int before = layer()->getScore();
    for (int n = 0; n < 120 && b->getNum() == 0; ++n) step();
    EXPECT_EQ(b->getNum(), 1);
    EXPECT_EQ(layer()->getScore() - before, 10);
    EXPECT_EQ(movement(hairball), "maoqiu_lan_Hit");
    b->release();
}

} // namespace
