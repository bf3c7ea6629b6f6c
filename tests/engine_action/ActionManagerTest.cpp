// The action manager: tags, stopping, pausing, and actions whose callbacks remove nodes or actions.
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"

namespace eng::test {
namespace {

using ActionManagerTest = ActionTest;

TEST_F(ActionManagerTest, StopByTagStopsOnlyTheFirstActionWithThatTag) {
    RefPtr<Action> move(MoveBy::create(1.f, Vec2(60.f, 0.f))); // kept to look at it once stopped
    move->setTag(7);
    Action* fade = FadeTo::create(1.f, 0);
    fade->setTag(8);
    Action* turn = RotateBy::create(1.f, 60.f);
    turn->setTag(7);
    node_->runAction(move.get());
    node_->runAction(fade);
    node_->runAction(turn);
    EXPECT_EQ(node_->getActionByTag(7), move.get());
    EXPECT_EQ(node_->getActionByTag(99), nullptr);

    frames(30);
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getActionByTag(7), turn);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(move->getTarget(), nullptr) << "a removed action is stopped";

    frames(30);
    EXPECT_NEAR(node_->getPositionX(), 40.f, 1e-3f) << "the move stopped half way";
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_NEAR(node_->getRotation(), 90.f, 1e-3f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, StopAllLeavesEveryPropertyWhereItWas) {
    node_->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    node_->runAction(RepeatForever::create(RotateBy::create(0.5f, 90.f)));
    Node* other = addNode();
    other->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(15);
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    frames(15);
    EXPECT_NEAR(node_->getPositionX(), 25.f, 1e-3f);
    EXPECT_NEAR(node_->getRotation(), 75.f, 1e-3f);
    EXPECT_NEAR(other->getPositionX(), 40.f, 1e-3f) << "another node's actions go on";

    manager()->removeAllActions();
    frames(15);
    EXPECT_NEAR(other->getPositionX(), 40.f, 1e-3f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsOfAPausedOrOffStageNodeDoNotAdvance) {
    node_->pause();
    node_->runAction(MoveBy::create(0.5f, Vec2(60.f, 0.f)));
    frames(30);
    EXPECT_EQ(node_->getPositionX(), 10.f);
    node_->resume();
    frames(15);
    EXPECT_NEAR(node_->getPositionX(), 40.f, 1e-3f);

    // Not yet in the running scene: the action waits until the node enters.
    Node* waiting = Node::create();
    waiting->runAction(MoveBy::create(0.5f, Vec2(60.f, 0.f)));
    frames(30);
    EXPECT_EQ(waiting->getPositionX(), 0.f);
    scene_->addChild(waiting);
    frames(30);
    EXPECT_NEAR(waiting->getPositionX(), 60.f, 1e-3f);
}

struct RemovalCase {
    std::string name;
    bool cleanup;
    bool useRemoveSelf;
};

// A callback removes its own node from the scene, which holds the only other reference. The node stays
// usable until the frame ends and is freed once the manager lets go of it (AddressSanitizer watches).
// With clean-up its remaining actions stop at once; without, they are held (the node is off stage) and
// keep the node alive until they are stopped.
TEST_F(ActionManagerTest, CallbackThatRemovesItsOwnNodeIsSafe) {
    const std::vector<RemovalCase> cases = {
        {"CallFuncN with clean-up", true, false},
        {"CallFuncN without clean-up", false, false},
        {"RemoveSelf", true, true},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool alive = false;
        Node* node = ProbeNode::create(&alive);
        scene_->addChild(node);
        bool laterCall = false;
        bool cleanup = c.cleanup;
        FiniteTimeAction* removal =
            c.useRemoveSelf
                ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                : CallFuncN::create([cleanup](Node* n) { n->removeFromParentAndCleanup(cleanup); });
        node->runAction(Sequence::create(DelayTime::create(0.1f), removal, DelayTime::create(0.05f),
                                         CallFunc::create([&] { laterCall = true; })));
        node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10.f)));
        frames(5);
        ASSERT_TRUE(alive);
        frames(1);
        EXPECT_EQ(scene_->getChildrenCount(), 1u) << "only the fixture's node is left";
        frames(10);
        EXPECT_FALSE(laterCall);
        EXPECT_EQ(alive, !c.cleanup);
        if (alive) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
            node->stopAllActions();
            frames(1);
            EXPECT_FALSE(alive);
        }
    }
}

// A callback on one node removes a second node whose actions have not stepped yet in this frame: they
// must not step, and the second node is freed at the end of the frame.
TEST_F(ActionManagerTest, CallbackThatRemovesAnotherNodeStopsItsActionsBeforeTheyStep) {
    bool alive = false;
    Node* victim = ProbeNode::create(&alive);
    scene_->addChild(victim);
    node_->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { victim->removeFromParent(); })));
    victim->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    bool victimSteppedAfterRemoval = false;
    victim->runAction(RepeatForever::create(Sequence::create(CallFuncN::create([&](Node* n) {
        if (!n->getParent()) victimSteppedAfterRemoval = true;
    }))));
    frames(6);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(victimSteppedAfterRemoval);
}

// A callback that stops its own action and starts new ones: the stopped sequence runs nothing more, and
// the new action first steps in the next frame.
TEST_F(ActionManagerTest, CallbackThatStopsItsOwnActionAndStartsANewOne) {
    bool afterStop = false;
    node_->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* n) {
                                          n->stopAllActions();
                                          n->runAction(MoveBy::create(0.1f, Vec2(60.f, 0.f)));
                                      }),
                                      CallFunc::create([&] { afterStop = true; })));
    frames(6);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node_->getPositionX(), 10.f);
    frames(1);
    EXPECT_NEAR(node_->getPositionX(), 20.f, 1e-3f);
    frames(10);
    EXPECT_NEAR(node_->getPositionX(), 70.f, 1e-3f);
    EXPECT_FALSE(afterStop);

    // Stopping by tag from inside the tagged action's own callback.
    Action* tagged = Sequence::create(CallFuncN::create([](Node* n) { n->stopActionByTag(5); }),
                                      CallFunc::create([&] { afterStop = true; }));
    tagged->setTag(5);
    node_->runAction(tagged);
    frames(2);
    EXPECT_FALSE(afterStop);
    EXPECT_EQ(node_->getActionByTag(5), nullptr);
}

TEST_F(ActionManagerTest, AnActionAlreadyRunningCannotBeStartedTwice) {
    RefPtr<Action> kept(MoveBy::create(0.5f, Vec2(60.f, 0.f)));
    Action* move = kept.get();
    node_->runAction(move);
    Node* other = addNode();
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    frames(30);
    EXPECT_NEAR(node_->getPositionX(), 70.f, 1e-3f);
    EXPECT_EQ(other->getPositionX(), 10.f);
    // Finished, it may run again.
    other->runAction(move);
    frames(30);
    EXPECT_NEAR(other->getPositionX(), 70.f, 1e-3f);
}

} // namespace
} // namespace eng::test
