// Match, clear and fall as a player sees them: groups of three burst one after the other, lone
// neighbours stay, and what no longer hangs from row 0 falls through the board into the jars.
#include <cmath>
#include <map>

#include "BodyBridge.h"
#include "LoopTestSupport.h"

namespace {

using looptest::LoopTest;

// Bubbles of the bubble layer that wait for their pop, retained so they can be watched to the end.
std::vector<Bubble*> retainWaiting(MapLayer* map) {
    std::vector<Bubble*> out;
    for (eng::Node* child : map->getBubbleLayer()->getChildren())
        if (auto* b = dynamic_cast<Bubble*>(child); b && b->getIsWaitRemove()) {
            b->retain();
            out.push_back(b);
        }
    return out;
}

// Falling bubbles of the world, retained.
std::vector<Bubble*> retainFalling(MapLayer* map) {
    std::vector<Bubble*> out;
    bridge::forEachBubbleBody(map->getWorld(), [&out](b2Body*, Bubble* b) {
        if (!b->getIsfall()) return;
        b->retain();
        out.push_back(b);
    });
    return out;
}

int hairballCount(MapLayer* map) {
    int n = 0;
    for (int place = 0; place < MaoQiu::kPlaceCount; ++place)
        n += map->getDownLayer()->getMaoQiu(place) ? 1 : 0;
    return n;
}

TEST_F(LoopTest, LandingBesideTwoOfItsKindClearsAllThreeOneAfterTheOther) {
    MapLayer* map = startLevel(looptest::kTwoReds);
    ASSERT_NE(map, nullptr);
    shoot(eng::Vec2(350.f, 1000.f));
    stepUntilLanded();
    // The landing frame: the group of three is off the grid and waits to pop, in discovery order.
    EXPECT_EQ(looptest::rowKeys(map, 0),
              (std::vector<std::string>{"blue", "blue", "", "", "", "", "", "", "", "blue", "blue"}));
    std::vector<Bubble*> popping = retainWaiting(map);
    ASSERT_EQ(popping.size(), 3u);
    std::map<int, int> cellOfIndex; // pop index -> column
    for (Bubble* b : popping) cellOfIndex[b->getIRemoveIndex()] = b->getColumnIndex();
    EXPECT_EQ(cellOfIndex, (std::map<int, int>{{1, 5}, {2, 4}, {3, 6}}));

    // Pop k bursts 0.07 s x k after the landing frame.
    std::map<int, int> burstFrame;
    for (int frame = 1; frame <= 30; ++frame) {
        step();
        for (Bubble* b : popping)
            if (b->getIsRemoveBack() && !burstFrame.count(b->getIRemoveIndex()))
                burstFrame[b->getIRemoveIndex()] = frame;
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(burstFrame[k], int(std::ceil(board::kPopInterval * float(k) * 60.f - 1e-4f)))
            << "pop " << k;
    for (Bubble* b : popping) {
        EXPECT_EQ(b->getParent(), nullptr) << "gone once its pop animation ended";
        b->release();
    }
    EXPECT_EQ(map->getRemoveLogic()->getComboCount(), 1);
    EXPECT_EQ(layer()->getScore(), 3 * 5);
    EXPECT_EQ(hairballCount(map), 1);
}

TEST_F(LoopTest, LandingBesideOneOfItsKindClearsNothingResetsTheComboAndTakesAHairball) {
    MapLayer* map = startLevel(looptest::kOneRed);
    ASSERT_NE(map, nullptr);
    map->getDownLayer()->addMaoQiu();
    ASSERT_EQ(hairballCount(map), 1);
    map->getRemoveLogic()->setComboCount(3);
    shoot(eng::Vec2(350.f, 1000.f));
    stepUntilLanded();
    EXPECT_EQ(looptest::rowKeys(map, 0), (std::vector<std::string>{"blue", "blue", "", "", "red", "red",
                                                                   "blue", "", "", "blue", "blue"}));
    EXPECT_EQ(map->getRemoveLogic()->getComboCount(), 0);
    EXPECT_EQ(layer()->getComboCount(), 0);
    EXPECT_EQ(hairballCount(map), 0);
    step(30);
    EXPECT_EQ(layer()->getScore(), 0);
}

TEST_F(LoopTest, CuttingTheLastLinkToRowZeroDropsTheChainsIntoTheJars) {
    MapLayer* map = startLevel(looptest::kHangingChains);
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < MaoQiu::kPlaceCount; ++i) map->getDownLayer()->addMaoQiu();
    ASSERT_EQ(hairballCount(map), MaoQiu::kPlaceCount);
    shoot(eng::Vec2(350.f, 1000.f));
    stepUntilLanded();

    // Nothing hangs any more: the blues fall, the rock and the air bubble pop where they are.
    EXPECT_EQ(looptest::gridCount(map), 0);
    std::vector<Bubble*> falling = retainFalling(map);
    EXPECT_EQ(falling.size(), 8u);
    for (Bubble* b : falling) EXPECT_EQ(b->getBubbleData().key, "blue");
    std::vector<Bubble*> popping = retainWaiting(map);
    std::vector<std::string> poppingKeys;
    for (Bubble* b : popping) poppingKeys.push_back(b->getBubbleData().key);
    std::sort(poppingKeys.begin(), poppingKeys.end());
    EXPECT_EQ(poppingKeys, (std::vector<std::string>{"air", "red", "red", "red", "rock"}));

    int frames = 0;
    auto anyFalling = [&] {
        for (Bubble* b : falling)
            if (b->getParent()) return true;
        return false;
    };
    while (anyFalling() && frames < 900) {
        step();
        ++frames;
    }
    EXPECT_LT(frames, 900) << "every falling bubble ends in a jar";
    int bounces = 0;
    for (Bubble* b : falling) {
        bounces += b->getNum();
        b->release();
    }
    for (Bubble* b : popping) b->release();
    EXPECT_GT(bounces, 0) << "some bubbles bounced on the hairballs";
    // Three reds and the air bubble score as pops (combo 1), each caught bubble at least a green jar.
    EXPECT_GE(layer()->getScore(), 3 * 5 + 20 + 8 * 200);
    EXPECT_FALSE(map->IsMoving());
}

TEST_F(LoopTest, JarsScoreByTheirPlaceAndAPuffingTubeKeepsPuffing) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    DownLayer* down = map->getDownLayer();
    ASSERT_NE(down, nullptr);
    const int points[DownLayer::kJarCount] = {200, 500, 1000, 500, 200};

    // A bubble dropped straight above a jar's middle.
    auto drop = [&](int jar) {
        Bubble* b = gametest::hangBubble(map, "red", RowCol{8, 5});
        b->fallBubble();
        const eng::Vec2 c = down->getJarCentre(jar);
        b->GetBody()->SetTransform(b2Vec2(c.x / 32.f, 340.f / 32.f), 0.f);
        b->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        b->GetBody()->SetAngularVelocity(0.f);
        b->retain();
        return b;
    };
    for (int jar = 0; jar < DownLayer::kJarCount; ++jar) {
        const int before = layer()->getScore();
        Bubble* b = drop(jar);
        for (int n = 0; n < 120 && b->getParent(); ++n) step();
        EXPECT_EQ(b->getParent(), nullptr) << "jar " << jar;
        EXPECT_EQ(layer()->getScore() - before, points[jar]) << "jar " << jar;
        ASSERT_NE(down->getTube(jar), nullptr);
        EXPECT_EQ(down->getTube(jar)->getAnimation()->getCurrentMovementID(), "tube_emit");
        b->release();
    }

    // A second catch while the gold tube still puffs scores without restarting the puff.
    step(40);
    const int before = layer()->getScore();
    Bubble* first = drop(2);
    Bubble* second = drop(2);
    second->GetBody()->SetTransform(b2Vec2(first->GetBody()->GetPosition().x, 390.f / 32.f), 0.f);
    eng::ArmatureAnimation* tube = down->getTube(2)->getAnimation();
    int sinceFirst = -1;
    for (int n = 0; n < 120 && second->getParent(); ++n) {
        step();
        if (sinceFirst >= 0) ++sinceFirst;
        if (!first->getParent() && sinceFirst < 0) sinceFirst = 0;
    }
    ASSERT_EQ(second->getParent(), nullptr);
    ASSERT_GT(sinceFirst, 2);
    EXPECT_TRUE(tube->isPlaying());
    EXPECT_GE(tube->getCurrentFrame(), float(sinceFirst - 1)) << "the puff was not restarted";
    EXPECT_EQ(layer()->getScore() - before, 2000);
    first->release();
    second->release();
}

} // namespace
