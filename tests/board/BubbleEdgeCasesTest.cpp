// Edge cases of one bubble on a real board: a black hole's last life, a pop asked for twice, and a
// touch that ends while the general list holds it more than once.
#include <algorithm>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "ContactListener.h"
#include "RemoveLogic.h"

namespace {

using boardtest::BoardTest;
using gametest::placeFixed;

std::string movementOf(Bubble* b) {
    return b->getArmature()->getAnimation()->getCurrentMovementID();
}

int poppingNodes(MapLayer* map) {
    int n = 0;
    for (eng::Node* child : map->getBubbleLayer()->getChildren())
        if (child->getTag() == board::kTagPopping) ++n;
    return n;
}

TEST_F(BoardTest, ABlackHoleTakesTwoHitsAndRefusesTheThird) {
    MapLayer* map = startLevel(5);
    ASSERT_NE(map, nullptr);
    stepUntilReady();
    Bubble* hole = placeFixed(map, "blackhole", RowCol{6, 4});
    ASSERT_NE(hole->getArmature(), nullptr);
    ASSERT_EQ(hole->getLefe(), 3);
    struct Hit {
        bool answer;
        int livesAfter;
        const char* movement; // played by the hit ("" when the hit changes nothing)
        const char* idleAfter;
    };
    const Hit hits[] = {{true, 2, "heidong_Hit", "heidong_Static01"},
                        {true, 1, "heidong_Hit01", "heidong_Static02"},
                        {false, 1, "", "heidong_Static02"},
                        {false, 1, "", "heidong_Static02"}};
    int n = 0;
    for (const Hit& hit : hits) {
        SCOPED_TRACE(++n);
        const std::string before = movementOf(hole);
        EXPECT_EQ(hole->reduceLife(), hit.answer);
        EXPECT_EQ(hole->getLefe(), hit.livesAfter);
        EXPECT_EQ(movementOf(hole), *hit.movement ? std::string(hit.movement) : before);
        step(30);
        EXPECT_EQ(movementOf(hole), hit.idleAfter);
    }
    // A refused hit is no pop: the black hole still hangs in its cell.
    EXPECT_FALSE(hole->getIsWaitRemove());
    EXPECT_EQ(map->getBubble(6, 4), hole);
    EXPECT_NE(hole->GetBody(), nullptr);
}

TEST_F(BoardTest, APopAskedForTwiceStartsOnce) {
    // The red in (0, 0) lies on the level's only star, so each start of its pop counts one goal piece.
    MapLayer* map = startLevel(1);
    ASSERT_NE(map, nullptr);
    stepUntilReady();
    Bubble* red = map->getBubble(0, 0);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(map->getBubbleDown(0, 0), nullptr);
    red->retain(); // watched after it leaves the board
    const int goalBefore = layer()->getSignGainGoal();
    red->setIRemoveIndex(4); // the pop waits 0.28 s
    map->getRemoveLogic()->removeBubble(red);
    EXPECT_TRUE(red->getIsWaitRemove());
    EXPECT_EQ(map->getBubble(0, 0), nullptr);
    step(5);
    // Asked again while it waits (the cell is already empty, so only the bubble itself can refuse).
    red->removeBubble();
    EXPECT_EQ(layer()->getSignGainGoal(), goalBefore + 1);
    EXPECT_EQ(red->getNumberOfRunningActions(), 1u) << "one delayed pop, not two";

    int popping = 0;
    int frames = 0;
    while (red->getParent() && frames < 200) {
        step();
        ++frames;
        const int now = poppingNodes(map);
        popping = std::max(popping, now);
        if (now > 0) {
            EXPECT_EQ(red->getTag(), board::kTagPopping);
        }
    }
    EXPECT_EQ(red->getParent(), nullptr) << "the pop never finished";
    EXPECT_EQ(popping, 1);
    EXPECT_TRUE(red->getIsRemoveBack());
    EXPECT_EQ(layer()->getSignGainGoal(), goalBefore + 1);
    red->release();
}

TEST_F(BoardTest, AnEndedTouchTakesOnlyTheFirstMatchingGeneralRecord) {
    MapLayer* map = startLevel(5);
    ASSERT_NE(map, nullptr);
    stepUntilReady();
    step(120); // lowered to rest
    ContactListener* listener = map->getContactListener();
    listener->clearAll();
    const RowCol cell{8, 1};
    placeFixed(map, "blue", cell);
    const eng::Vec2 at = map->getPosByRowAndCol(cell.row, cell.col);
    // A shot flying straight up into the blue bubble.
    Bubble* shot = Bubble::create(BubbleData::SharedBubbleDate()->GetBubbleDateByKey("red"), map);
    shot->initBody(map->getWorld(), map->getAnchorB(), RowCol{-1, -1}, false, 1);
    map->addChild(shot, board::kZReadyBubble);
    shot->removeJoint();
    const eng::Vec2 from = at - eng::Vec2(0.f, 150.f);
    shot->GetBody()->SetTransform(b2Vec2(from.x / 32.f, from.y / 32.f), 0.f);
    shot->getPicture()->setPosition(from);
    shot->GetBody()->SetLinearVelocity(b2Vec2(0.f, 50.f));
    shot->playMoving();
    shot->setIsShootBubble(true);
    for (int n = 0; n < 30 && listener->generalContacts.empty(); ++n) map->stepPhysics(boardtest::kFrame);
    ASSERT_EQ(listener->generalContacts.size(), 1u);

    // The same touch recorded twice, each copy after its mirror image (the two fixtures swapped).
    const ContactRecord touch = listener->generalContacts.front();
    const ContactRecord mirror{touch.fixtureB, touch.fixtureA};
    listener->generalContacts = {mirror, touch, mirror, touch};
    // The shot is taken away: the world ends the touch once.
    shot->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    shot->GetBody()->SetTransform(b2Vec2(2.f, 2.f), 0.f);
    map->stepPhysics(boardtest::kFrame);
    map->stepPhysics(boardtest::kFrame);
    EXPECT_EQ(listener->generalContacts, (std::vector<ContactRecord>{mirror, mirror, touch}));
}

} // namespace
