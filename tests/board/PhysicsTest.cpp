// Real bodies in the play scene's world: the contact listener's sorting for each pairing, and the
// springs that pull a pushed bubble back to its cell.
#include <cmath>

#include "BoardTestSupport.h"
#include "BodyBridge.h"
#include "ContactListener.h"

namespace {

using boardtest::BoardTest;
using gametest::placeFixed;

// Physics frames only (step and picture sync): the rules drain the contact lists later in a full frame,
// so the sorting is watched before they run.
void physicsFrames(MapLayer* map, int frames = 1) {
    for (int i = 0; i < frames; ++i) map->stepPhysics(boardtest::kFrame);
}

enum class Shot { Plain, Fire, Bomb, Rainbow };

struct SortCase {
    const char* name;
    const char* target; // kind placed in the shot's way ("" for none)
    Shot shot;
    std::vector<ContactRecord> ContactListener::*list;
    bool landing; // the landing cell is stored
};

class ContactSorting : public BoardTest, public ::testing::WithParamInterface<SortCase> {
protected:
    // A shot flying at 50 m/s from `from` towards `to` (world design units).
    Bubble* fire(MapLayer* map, Shot kind, eng::Vec2 from, eng::Vec2 to) {
        Bubble* shot = Bubble::create(BubbleData::SharedBubbleDate()->GetBubbleDateByKey("red"), map);
        shot->initBody(map->getWorld(), map->getAnchorB(), RowCol{-1, -1}, false, 1);
        map->addChild(shot, board::kZReadyBubble);
        if (kind == Shot::Fire) shot->changeToHuoQiu();
        if (kind == Shot::Bomb) shot->changeToZhaDan();
        if (kind == Shot::Rainbow) shot->changeToCaiQiu();
        shot->removeJoint();
        b2Body* body = shot->GetBody();
        body->SetTransform(b2Vec2(from.x / 32.f, from.y / 32.f), 0.f);
        shot->getPicture()->setPosition(from);
        b2Vec2 v(to.x - from.x, to.y - from.y);
        v.Normalize();
        body->SetLinearVelocity(50.f * v);
        shot->playMoving();
        shot->setIsShootBubble(true);
        return shot;
    }
};

TEST_P(ContactSorting, ShotTouchesLandInTheirList) {
    const SortCase& c = GetParam();
    MapLayer* map = startLevel(5);
    ASSERT_NE(map, nullptr);
    stepUntilReady();
    step(120); // lowered to rest
    ContactListener* listener = map->getContactListener();
    listener->clearAll();
    // Column 1, away from the ready bubbles by the launcher.
    const RowCol cell{8, 1};
    placeFixed(map, c.target, cell);
    const eng::Vec2 at = map->getPosByRowAndCol(cell.row, cell.col);
    Bubble* shot = fire(map, c.shot, at - eng::Vec2(0.f, 150.f), at);
    int frames = 0;
    while ((listener->*c.list).empty() && frames < 30) {
        physicsFrames(map);
        ++frames;
    }
    ASSERT_FALSE((listener->*c.list).empty()) << c.name;
    const ContactRecord& r = (listener->*c.list).front();
    EXPECT_TRUE(bridge::bubbleOfFixture(r.fixtureA) == shot || bridge::bubbleOfFixture(r.fixtureB) == shot);
    if (c.landing) {
        // The empty cell nearest to the shot's picture (placed at the last frame): under the target.
        const auto landing = map->getLandingCell();
        EXPECT_GT(int(landing.first), cell.row) << c.name;
        EXPECT_LE(int(landing.first), cell.row + 3) << c.name;
        EXPECT_LE(std::abs(int(landing.second) - cell.col), 1) << c.name;
    } else {
        EXPECT_EQ(map->getLandingCell(), std::make_pair(-1.f, -1.f)) << c.name;
    }
    // No other list took the touch.
    int others = 0;
    for (auto* list : {&listener->generalContacts, &listener->airContacts, &listener->blackHoleContacts,
                       &listener->gemContacts, &listener->lightningContacts, &listener->fireContacts,
                       &listener->bombContacts, &listener->rainbowContacts})
        if (list != &(listener->*c.list)) others += int(list->size());
    EXPECT_EQ(others, 0) << c.name;

    if (c.list == &ContactListener::generalContacts) {
        // The first touch marks the shot as landed and hides it until the rules place it.
        EXPECT_TRUE(shot->getIsCollision());
        EXPECT_FALSE(shot->getIsShootBubble());
        EXPECT_FALSE(shot->getIsReadyShow());
        // The touch ends when the shot is taken away: the record goes with it.
        shot->GetBody()->SetTransform(b2Vec2(2.f, 2.f), 0.f);
        physicsFrames(map, 2);
        EXPECT_TRUE(listener->generalContacts.empty());
    } else if (c.list == &ContactListener::airContacts) {
        // Straight through the air bubble.
        physicsFrames(map, 8);
        EXPECT_FALSE(shot->getIsCollision());
        EXPECT_GT(shot->GetBody()->GetPosition().y * 32.f, at.y + 40.f);
    } else if (c.list == &ContactListener::blackHoleContacts) {
        // Measured right after the step: the board's sync would bring a shot still marked as flying
        // back to full speed; the black hole's own rule removes it in the same frame.
        map->getWorld()->Step(boardtest::kFrame, board::kVelocityIterations, board::kPositionIterations);
        EXPECT_LT(shot->GetBody()->GetLinearVelocity().Length(), 1.f);
    } else if (c.list == &ContactListener::rainbowContacts) {
        EXPECT_TRUE(shot->getIsSkip());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairings, ContactSorting,
    ::testing::Values(
        SortCase{"plain", "blue", Shot::Plain, &ContactListener::generalContacts, true},
        SortCase{"air", "air", Shot::Plain, &ContactListener::airContacts, false},
        SortCase{"blackhole", "blackhole", Shot::Plain, &ContactListener::blackHoleContacts, true},
        SortCase{"lightning", "lightning", Shot::Plain, &ContactListener::lightningContacts, false},
        SortCase{"gem", "gem", Shot::Plain, &ContactListener::gemContacts, true},
        SortCase{"fire", "blue", Shot::Fire, &ContactListener::fireContacts, false},
        SortCase{"bomb", "blue", Shot::Bomb, &ContactListener::bombContacts, true},
        SortCase{"rainbow", "blue", Shot::Rainbow, &ContactListener::rainbowContacts, true}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(BoardTest, WallsAndHairballsHaveTheirOwnLists) {
    MapLayer* map = startLevel(5);
    ASSERT_NE(map, nullptr);
    stepUntilReady();
    ContactListener* listener = map->getContactListener();
    listener->clearAll();
    // A hairball body in the way of a falling bubble flying left to the wall.
    eng::Node* hairball = eng::Node::create();
    hairball->setTag(board::kTagHairball);
    map->addChild(hairball);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(200.f / 32.f, 600.f / 32.f);
    def.userData.pointer = reinterpret_cast<uintptr_t>(hairball);
    b2Body* body = map->getWorld()->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.filter.categoryBits = 4;
    fixture.filter.maskBits = 0xFFFD;
    body->CreateFixture(&fixture);

    Bubble* shot = Bubble::create(BubbleData::SharedBubbleDate()->GetBubbleDateByKey("red"), map);
    shot->initBody(map->getWorld(), map->getAnchorB(), RowCol{-1, -1}, false, 1);
    map->addChild(shot, board::kZReadyBubble);
    shot->fallBubble2();
    shot->GetBody()->SetTransform(b2Vec2(300.f / 32.f, 600.f / 32.f), 0.f);
    shot->GetBody()->SetLinearVelocity(b2Vec2(-50.f, 0.f));
    physicsFrames(map, 4);
    EXPECT_EQ(listener->hairballContacts.size(), 1u);
    EXPECT_TRUE(listener->wallContacts.empty());
    // Past the hairball (it bounced back): send it to the left wall from the other side.
    map->getWorld()->DestroyBody(body);
    // The world tells the listener: no record of the destroyed hairball is left for a rule pass.
    EXPECT_TRUE(listener->hairballContacts.empty());
    shot->GetBody()->SetTransform(b2Vec2(100.f / 32.f, 600.f / 32.f), 0.f);
    shot->GetBody()->SetLinearVelocity(b2Vec2(-50.f, 0.f));
    physicsFrames(map, 4);
    EXPECT_EQ(listener->wallContacts.size(), 1u);
    EXPECT_TRUE(listener->generalContacts.empty());
}

TEST_F(BoardTest, SpringsPullAPushedBubbleBackToItsCell) {
    MapLayer* map = startLevel(1);
    ASSERT_NE(map, nullptr);
    stepUntilReady();
    step(240); // lowered to the top-panel limit and settled
    Bubble* red = map->getBubble(2, 0);
    b2Body* body = red->GetBody();
    ASSERT_NE(body, nullptr);
    const eng::Vec2 cell = map->getPosByRowAndCol(2, 0);
    auto distance = [&] {
        const b2Vec2 p = body->GetPosition();
        return std::hypot(p.x * 32.f - cell.x, p.y * 32.f - cell.y);
    };
    ASSERT_LT(distance(), 2.f); // hangs at its cell (gravity sags it a little)
    body->ApplyLinearImpulse(b2Vec2(0.f, -40.f), body->GetWorldCenter(), true);
    float farthest = 0.f;
    for (int i = 0; i < 20; ++i) {
        step();
        farthest = std::max(farthest, distance());
    }
    EXPECT_GT(farthest, 10.f);
    step(600);
    EXPECT_LT(distance(), 3.f);
    // The picture follows the body in bubble-layer coordinates.
    const b2Vec2 p = body->GetPosition();
    EXPECT_NEAR(red->getPicture()->getPositionY(), p.y * 32.f - map->getScrollOffset(), 1e-3f);
}

} // namespace
