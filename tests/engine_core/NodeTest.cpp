// The scene graph: child order, lookup, removal, transforms, lifecycle and safe self-removal.
#include <gmock/gmock.h>

#include "CoreFixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::kFrame;
using coretest::Probe;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Joins the names in getChildren() order. With one-letter names the result reads as the child
// order, such as "bca".
std::string namesOf(const Node* parent) {
    std::string out;
    for (const Node* child : parent->getChildren()) out += child->getName();
    return out;
}

struct OrderCase {
    const char* what;
    std::vector<std::pair<const char*, int>> adds;     // name, z-order
    // Applied one by one after all the adds, so each change starts from the order the previous one
    // left.
    std::vector<std::pair<const char*, int>> reorders; // name, new z-order (through setLocalZOrder)
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's label instead of its
// raw bytes. It must stay in the same namespace as the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.what;
}

// Joins the engine fixture with GoogleTest's parameter interface, so each case gets a freshly set
// up CoreTest.
class ChildOrder : public CoreTest, public ::testing::WithParamInterface<OrderCase> {};

} // namespace

TEST_P(ChildOrder, ChildrenSortByZOrderThenArrival) {
    const OrderCase& c = GetParam();
    Node* parent = Node::create();
    for (const auto& [name, z] : c.adds) {
        Node* child = Node::create();
        child->setName(name);
        parent->addChild(child, z);
    }
    // Every name listed in reorders must also be in adds, since the lookup result is used without
    // a null check.
    for (const auto& [name, z] : c.reorders) parent->getChildByName(name)->setLocalZOrder(z);
    EXPECT_EQ(namesOf(parent), c.expected) << c.what;
}

// Setting a z-order counts as a new arrival among equals. In "reorder twice", c moves to 1 and
// lands behind b, giving a, b, c; then b is set to the 1 it already has and moves behind c, giving
// a, c, b.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildOrder,
    ::testing::Values(OrderCase{"equal z keeps arrival", {{"a", 0}, {"b", 0}, {"c", 0}}, {}, "abc"},
                      OrderCase{"z sorts", {{"a", 1}, {"b", -1}, {"c", 0}}, {}, "bca"},
                      OrderCase{"mixed", {{"a", 0}, {"b", 1}, {"c", 0}, {"d", -1}, {"e", 1}}, {}, "dacbe"},
                      OrderCase{"reorder to the same z moves behind the equals",
                                {{"a", 0}, {"b", 0}, {"c", 0}},
                                {{"a", 0}},
                                "bca"},
                      OrderCase{"reorder below", {{"a", 0}, {"b", 0}, {"c", 0}}, {{"c", -1}}, "cab"},
                      OrderCase{
                          "reorder twice", {{"a", 0}, {"b", 1}, {"c", 2}}, {{"c", 1}, {"b", 1}}, "acb"}));

// front is added first but has z 5, while back has z -5 and is drawn earlier. Both carry tag 7, so
// the lookup shows that drawing order decides and not the order of adding.
TEST_F(CoreTest, TagLookupAndRemovalByTagTakeTheFirstInDrawingOrder) {
    Node* parent = Node::create();
    Node* front = Node::create();
    Node* back = Node::create();
    parent->addChild(front, 5, 7);
    parent->addChild(back, -5, 7);
    Node* other = Node::create();
    other->setName("other");
    parent->addChild(other, 0, 8);

    EXPECT_EQ(parent->getChildByTag(7), back);
    EXPECT_EQ(parent->getChildByName("other"), other);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), front);
    parent->removeChildByTag(1234); // no such tag: nothing happens
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    // back can still be read after its removal because no frame has ended since it was created.
    EXPECT_EQ(back->getParent(), nullptr);
}

TEST_F(CoreTest, AddingANodeThatAlreadyHasAParentIsLoggedAndIgnored) {
    // Kept in an optional so that the capture can be ended by hand, before the expectations run.
    std::optional<testsupport::LogCapture> log(std::in_place);
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    second->addChild(child);
    first->addChild(first); // itself
    child->addChild(first); // its own ancestor
    first->addChild(nullptr);
    // A copy, so the messages survive the reset of the capture on the next line.
    const std::vector<std::string> errors = log->at(LogLevel::Error);
    log.reset();

    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    // One error for each refused call: a second parent, the node itself, its own ancestor, and
    // null. Only the very first addChild succeeds.
    EXPECT_EQ(errors.size(), 4u);
}

// Only the parent is removed, yet the checks look at the child: cleanup has to travel down the
// subtree.
TEST_F(CoreTest, RemovalWithCleanupStopsTimersAndActionsOfTheWholeSubtree) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int fired = 0;
    child->schedule([&fired](float) { ++fired; }, "tick");
    child->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(1);
    ASSERT_EQ(fired, 1);

    // The frame stepped above has emptied the autorelease pool, so the scene held the last
    // reference to parent. The checks below rely on a removed subtree living on until the frame
    // ends.
    parent->removeFromParent();
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(CoreTest, RemovalWithoutCleanupPausesTimersUntilTheNodeIsBack) {
    Scene* scene = runScene();
    // Needs its own reference, because the node stays without a parent for ten frames.
    RefPtr<Node> node = Node::create();
    scene->addChild(node.get());
    int fired = 0;
    node->schedule([&fired](float) { ++fired; }, "tick");
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(1);

    // Without cleanup the timer and the action are kept but stand still. The move covers 60 units
    // in 60 frames, one per frame, so the position stays at 1 while the node is away and continues
    // to 2 without catching up.
    node->removeFromParentAndCleanup(false);
    frames(10);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.f);
    EXPECT_TRUE(node->isScheduled("tick"));

    scene->addChild(node.get());
    frames(1);
    EXPECT_EQ(fired, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.f);
}

TEST_F(CoreTest, TimersAndActionsMadeBeforeEnteringStartWhenTheNodeEnters) {
    Scene* scene = runScene();
    Node* node = Node::create();
    int fired = 0;
    node->scheduleOnce([&fired](float) { ++fired; }, 0.f, "once");
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    // Frames run before the node has a parent, and the first of them would free it. The matching
    // release comes only after addChild has taken a reference of its own.
    node->retain();
    frames(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getPositionX(), 0.f);

    scene->addChild(node);
    node->release();
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.f);
}

TEST_F(CoreTest, PauseStopsTimersAndActionsUntilResume) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule([&fired](float) { ++fired; }, "tick");
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    // The node stays on stage, so only the pause can hold back its timer and action here.
    node->pause();
    frames(5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getPositionX(), 0.f);
    // A timer added while paused waits too.
    int later = 0;
    // The paused state belongs to the node and not to single timers, so a new timer takes it over
    // and both start on the same resume.
    node->schedule([&later](float) { ++later; }, "later");
    frames(1);
    EXPECT_EQ(later, 0);

    node->resume();
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(later, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.f);
}

TEST_F(CoreTest, LifecycleReachesChildrenInOrder) {
    Scene* scene = Scene::create();
    Probe* a = Probe::create("A", &events);
    a->addChild(Probe::create("B", &events));
    scene->addChild(a);
    director()->runWithScene(scene);
    EXPECT_TRUE(events.empty()); // nothing enters before the frame boundary
    frames(1);
    // The whole subtree enters before any node gets its finish call, and in both passes a parent
    // comes before its children.
    EXPECT_THAT(events, ElementsAre("enter:A", "enter:B", "finish:A", "finish:B"));

    events.clear();
    a->addChild(Probe::create("C", &events)); // joins a running parent: enters at once
    EXPECT_THAT(events, ElementsAre("enter:C", "finish:C"));

    events.clear();
    // Like runWithScene, this takes effect in the next frame. The old scene then goes in three
    // full passes, exit, cleanup and destruction, all within that one frame.
    director()->replaceScene(Scene::create());
    frames(1);
    EXPECT_THAT(events, ElementsAre("exit:A", "exit:B", "exit:C", "cleanup:A", "cleanup:B", "cleanup:C",
                                    "dtor:A", "dtor:B", "dtor:C"));
}

namespace {

struct TransformCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    Size size;
    Vec2 scale;
    float rotation;
    // Measured from the node's lower left corner, not from its anchor: with anchor (0.5, 0.5) and
    // size 20 x 10, local (0, 0) lies at (-10, -5) from the position.
    Vec2 local;
    Vec2 expectedWorld;
};

void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.what;
}

class Transforms : public CoreTest, public ::testing::WithParamInterface<TransformCase> {};

} // namespace

// The node has no parent, so its position is already in world space. Each case is also mapped
// back, which checks the inverse transform.
TEST_P(Transforms, NodeToWorldFollowsAnchorScaleAndClockwiseRotation) {
    const TransformCase& c = GetParam();
    Node* node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scale.x, c.scale.y);
    node->setRotation(c.rotation);

    const Vec2 world = node->convertToWorldSpace(c.local);
    // Compared with a tolerance because the sine and cosine of 90 degrees are not exact in
    // floating point.
    EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-4f) << c.what;
    EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-4f) << c.what;
    const Vec2 back = node->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.local.x, 1e-4f) << c.what;
    EXPECT_NEAR(back.y, c.local.y, 1e-4f) << c.what;
}

// Points are taken relative to the anchor, scaled, rotated, then moved to the position. For 90
// degrees, (20, 5) less the anchor point (10, 5) is (10, 0), which turns to (0, -10) and lands at
// (100, 40). In the last case (1, 1) scales to (2, 3) and turns to (3, -2); rotating first would
// give another result.
INSTANTIATE_TEST_SUITE_P(
    Cases, Transforms,
    ::testing::Values(
        TransformCase{
            "anchor is where position sits", {100, 50}, {0.5f, 0.5f}, {20, 10}, {1, 1}, 0, {0, 0}, {90, 45}},
        TransformCase{"default anchor (0,0)", {100, 50}, {0, 0}, {20, 10}, {1, 1}, 0, {3, 4}, {103, 54}},
        TransformCase{
            "scale about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, {2, 2}, 0, {0, 0}, {80, 40}},
        TransformCase{"90 degrees turns right into down",
                      {100, 50},
                      {0.5f, 0.5f},
                      {20, 10},
                      {1, 1},
                      90,
                      {20, 5},
                      {100, 40}},
        TransformCase{"-90 degrees turns right into up",
                      {100, 50},
                      {0.5f, 0.5f},
                      {20, 10},
                      {1, 1},
                      -90,
                      {20, 5},
                      {100, 60}},
        TransformCase{
            "negative scale mirrors", {100, 50}, {0.5f, 0.5f}, {20, 10}, {-1, 1}, 0, {20, 5}, {90, 50}},
        TransformCase{"scale then rotate", {0, 0}, {0, 0}, {10, 10}, {2, 3}, 90, {1, 1}, {3, -2}}));

TEST_F(CoreTest, NestedSpacesAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(10.f, 20.f);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setPosition(5.f, 5.f);
    child->setContentSize(Size(4.f, 2.f));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // Child (2,1) is its anchor: at (5,5) in the parent, which is (20,30) in the world.
    EXPECT_EQ(child->convertToWorldSpace(Vec2(2.f, 1.f)), Vec2(20.f, 30.f));
    // The AR variants count from the anchor instead of the corner. On the way back, (22, 30) is 2
    // to the right of the anchor in the world, which the parent's scale of 2 turns into 1.
    EXPECT_EQ(child->convertToWorldSpaceAR(Vec2(0.f, 0.f)), Vec2(20.f, 30.f));
    EXPECT_EQ(child->convertToNodeSpaceAR(Vec2(22.f, 30.f)), Vec2(1.f, 0.f));
    // The box is in the parent's space, so the parent's own scale and position play no part: 5 - 2
    // = 3 and 5 - 1 = 4.
    EXPECT_EQ(child->getBoundingBox(), Rect(3.f, 4.f, 4.f, 2.f));

    // A quarter turn about the anchor at (5, 5) swaps the sides: the box becomes 2 wide and 4 high
    // and starts at (5 - 1, 5 - 2).
    child->setRotation(90.f);
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 4.f, 1e-5f);
    EXPECT_NEAR(box.getMinY(), 3.f, 1e-5f);
    EXPECT_NEAR(box.size.width, 2.f, 1e-5f);
    EXPECT_NEAR(box.size.height, 4.f, 1e-5f);
}

TEST_F(CoreTest, NodeRemovingItselfOrItsParentInsideItsTimerStaysAliveToTheFrameEnd) {
    Scene* scene = runScene();
    Probe* parent = Probe::create("P", &events);
    Probe* node = Probe::create("N", &events);
    parent->addChild(node);
    scene->addChild(parent);
    bool aliveAfterRemoval = false;
    // node is captured by value, the rest by reference. That is sound because the timer fires
    // inside frames(1), while the test's locals still exist.
    node->scheduleOnce(
        [&, node](float) {
            node->removeFromParent();
            parent->removeFromParent();
            // Both were removed from inside the callback; they must still be usable here.
            node->setTag(5);
            // Also demands that N's destructor has not run yet, since a stale pointer might happen
            // to read back the right tag.
            aliveAfterRemoval = node->getTag() == 5 && parent->getChildrenCount() == 0 &&
                                std::count(events.begin(), events.end(), "dtor:N") == 0;
        },
        0.f, "remove");
    frames(1);
    EXPECT_TRUE(aliveAfterRemoval);
    // Exactly one destructor call each: a count of 0 would mean a leaked reference.
    EXPECT_EQ(std::count(events.begin(), events.end(), "dtor:N"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "dtor:P"), 1);
}

TEST_F(CoreTest, NodeRemovedByItsOwnActionCallbackStaysAliveToTheFrameEnd) {
    Scene* scene = runScene();
    Probe* node = Probe::create("N", &events);
    scene->addChild(node);
    int calls = 0;
    // The delay of 0.1 s is 6 frames of 1/60 s, so nothing happens in the first five. The MoveBy
    // at the end means the node is removed while its sequence still has steps left.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&, node] {
                                         node->removeFromParent();
                                         node->setTag(9); // still alive
                                         ++calls;
                                     }),
                                     MoveBy::create(1.f, Vec2(10.f, 0.f))));
    Probe* other = Probe::create("O", &events);
    scene->addChild(other);
    // 0.05 s is 3 frames, so this node removes itself well within the first five.
    other->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()));

    frames(5);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "dtor:N"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "dtor:O"), 1);
}

TEST_F(CoreTest, UnretainedNodesAreFreedAtTheEndOfTheFrame) {
    runScene();
    Probe::create("loose", &events);
    // Freed only when the RefPtr goes out of scope, after the expectation, so its own destructor
    // entry is not in the list compared here.
    RefPtr<Probe> kept = Probe::create("kept", &events);
    frames(1);
    EXPECT_THAT(events, ElementsAre("dtor:loose"));
}
