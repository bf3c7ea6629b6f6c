// A shot fired while the ready bubble is still sliding into the launcher flies from its body's place:
// its picture does not keep sliding (the landing cell is read from the picture).
#include "KindsTestSupport.h"

namespace specialstest {

TEST_F(SpecialsTest, AShotFiredDuringTheReadyBubblesArrivalKeepsItsPictureOnItsBody) {
    UserData::sharedUserData()->curLevel = kTallRainbow;
    eng::Director::getInstance()->runWithScene(GameScene::scene());
    step();
    for (int n = 0; n < 3000 && !(board() && board()->getSlot1Bubble()); ++n) step();
    MapLayer* map = board();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getSlot1Bubble(), nullptr);
    ASSERT_NE(map->getScrollOffset(), 0.f) << "the fixture must scroll for the slide to go astray";
    // The ready bubble's picture is still on its way: fire at once.
    step(2);
    Bubble* shot = keepReady();
    ASSERT_GT(shot->getPicture()->getNumberOfRunningActions(), 0u);
    shootStraightUp();
    ASSERT_TRUE(shot->getIsShootBubble());
    // The slide must not go on: the listener reads the landing cell from the picture during the
    // physics step, before the frame puts the picture back on the body.
    EXPECT_EQ(shot->getPicture()->getNumberOfRunningActions(), 0u);
    const eng::Vec2 before = shot->getPicture()->getPosition();
    step();
    const b2Vec2 body = shot->GetBody()->GetPosition();
    EXPECT_NEAR(shot->getPicture()->getPosition().x, body.x * board::kPixelsPerMetre, 1.f);
    EXPECT_NEAR(shot->getPicture()->getPosition().y, body.y * board::kPixelsPerMetre, 1.f);
    EXPECT_GT(shot->getPicture()->getPosition().y, before.y) << "it flies up";
}

} // namespace specialstest
