// The notification centre: order, duplicates, and observers changing during a post.
#include <gmock/gmock.h>

#include "CoreFixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::Probe;
using ::testing::ElementsAre;

namespace {

/// Observers registered on the process-wide centre are dropped after each test.
class Notifications : public CoreTest {
protected:
    // The callbacks hold references to locals of the test that registered them. If they stayed on
    // the centre, a later post would call into dead objects.
    void TearDown() override {
        for (int& t : targets) NotificationCenter::getInstance().removeAllObservers(&t);
        CoreTest::TearDown();
    }
    NotificationCenter& center() { return NotificationCenter::getInstance(); }
    // Only the addresses matter, as distinct observer identities; the values are never read.
    int targets[5] = {};
};

} // namespace

TEST_F(Notifications, ObserversRunInRegistrationOrderWithThePostedObject) {
    std::vector<std::string> calls;
    RefPtr<Node> payload = Node::create();
    payload->setTag(77);
    center().addObserver(&targets[0], "msg", [&](Ref* o) {
        // Appended rather than "a" + ..., which GCC 12 misreads as an overlapping copy in Release.
        calls.push_back(std::string("a").append(std::to_string(o ? static_cast<Node*>(o)->getTag() : -1)));
    });
    center().addObserver(&targets[1], "msg", [&](Ref*) { calls.push_back("b"); });
    // Same target and same name as the first observer, so it is ignored and the earlier callback
    // stays.
    center().addObserver(&targets[0], "msg", [&](Ref*) { calls.push_back("duplicate"); });
    center().addObserver(&targets[0], "other", [&](Ref*) { calls.push_back("other"); });

    center().postNotification("msg", payload.get());
    center().postNotification("msg");
    center().removeObserver(&targets[1], "msg");
    center().postNotification("msg");
    // Counts what it removed for this target over all names: "msg" and "other". The ignored
    // duplicate is not included, and the two posts below reach nobody.
    EXPECT_EQ(center().removeAllObservers(&targets[0]), 2u);
    center().postNotification("msg");
    center().postNotification("other");
    EXPECT_THAT(calls, ElementsAre("a77", "b", "a-1", "b", "a-1"));
}

TEST_F(Notifications, ObserversChangedDuringAPostAreHandledSafely) {
    std::vector<std::string> calls;
    // Changes the list while it is being walked. The removed third observer must not run any more
    // in this post, and the added one waits for the next, where it comes after "second".
    center().addObserver(&targets[0], "msg", [&](Ref*) {
        calls.push_back("first");
        center().removeObserver(&targets[0], "msg"); // itself
        center().removeObserver(&targets[2], "msg"); // one not called yet
        center().addObserver(&targets[3], "msg", [&](Ref*) { calls.push_back("added"); });
    });
    center().addObserver(&targets[1], "msg", [&](Ref*) { calls.push_back("second"); });
    center().addObserver(&targets[2], "msg", [&](Ref*) { calls.push_back("removed"); });

    center().postNotification("msg");
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    center().postNotification("msg");
    EXPECT_THAT(calls, ElementsAre("second", "added"));
}

TEST_F(Notifications, AnObserverMayDropTheLastReferenceToThePostedObject) {
    Node* object = Node::create();
    object->retain();
    // Leaves the count at one, so the release in the first observer gives up the last outside
    // reference.
    AutoreleasePool::getInstance().clear(); // only our reference is left
    int seen = 0;
    center().addObserver(&targets[0], "msg", [&](Ref* o) {
        o->release();
        ++seen;
    });
    // Reads the default tag, -1, after that release. This works only if the centre holds a
    // reference of its own during the post; both observers together bring seen to 2.
    center().addObserver(&targets[1], "msg", [&](Ref* o) { seen += static_cast<Node*>(o)->getTag() == -1; });
    center().postNotification("msg", object);
    EXPECT_EQ(seen, 2);
}

TEST_F(Notifications, ADestroyedNodeStopsObserving) {
    int calls = 0;
    Probe* node = Probe::create("N", &events);
    center().addObserver(node, "msg", [&](Ref*) { ++calls; });
    center().postNotification("msg");
    // Destroys the node without any call to removeObserver, so its registration has to go with it.
    AutoreleasePool::getInstance().clear();
    ASSERT_THAT(events, ElementsAre("dtor:N"));
    center().postNotification("msg");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center().getObserverCount("msg"), 0u);
}
