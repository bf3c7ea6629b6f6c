// What each action leaves on its node: end states after the full duration and values on the way.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"

namespace eng::test {
namespace {

/// Everything an action may change on a node.
struct State {
    // These defaults repeat what addNode() sets on a fresh node, so a default State is the
    // expected result of an action that changes nothing. A change to the start values in either
    // place has to be made in the other too.
    Vec2 position{10.f, 20.f};
    float scaleX = 2.f;
    float scaleY = 2.f;
    float rotation = 30.f;
    uint8_t opacity = 200;
    Color3B color{10, 20, 30};
    bool visible = true;
};

// The values are listed in the order in which State declares its members. The two scales and the
// rotation are all floats, so swapping them would still compile.
State stateOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(),
            n->getOpacity(),  n->getColor(),  n->isVisible()};
}

// Positions, scales and rotation get a tolerance because the elapsed time is a sum of float frame
// times. Opacity, colour and visibility must match exactly.
void expectState(const State& want, const Node* node, const std::string& where) {
    SCOPED_TRACE(where);
    State got = stateOf(node);
    EXPECT_NEAR(got.position.x, want.position.x, 1e-3f);
    EXPECT_NEAR(got.position.y, want.position.y, 1e-3f);
    EXPECT_NEAR(got.scaleX, want.scaleX, 1e-5f);
    EXPECT_NEAR(got.scaleY, want.scaleY, 1e-5f);
    EXPECT_NEAR(got.rotation, want.rotation, 1e-3f);
    EXPECT_EQ(got.opacity, want.opacity);
    EXPECT_EQ(got.color, want.color);
    EXPECT_EQ(got.visible, want.visible);
}

// A table row holds a factory rather than a finished action, so each action is created only when
// its own case is about to run.
struct EndCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
    int frames; // frames of 1/60 s the action takes; it must still run one frame earlier
    // Receives a default State and edits only what the action should change. The untouched members
    // then check that the action left the other properties alone.
    std::function<void(State&)> change;
};

using ActionEndStateTest = ActionTest;

// Each action runs on one node and a clone of it on a second node: both must finish on the same frame
// with the same state, and nothing but the named properties may change.
TEST_F(ActionEndStateTest, EveryActionEndsOnItsTargetValuesAfterItsDuration) {
    // The first two points are the control points and the last is the end point. The lambdas below
    // hold this by reference, so it must outlive the table.
    const BezierConfig curve{{0.f, 200.f}, {300.f, 200.f}, {300.f, 400.f}};
    // The relative cases build on the start state: ScaleBy multiplies (2 * 0.5 = 1 and 2 * 3 = 6),
    // while RotateBy adds (30 - 45 = -15, not wrapped to 345). Repeat needs leftover time carried
    // between laps: 0.125 s is 7.5 frames, so four laps fit in 30 frames, but laps rounded up to 8
    // frames would need 32.
    const std::vector<EndCase> cases = {
        {"MoveTo", [] { return MoveTo::create(0.5f, Vec2(100.f, -50.f)); }, 30,
         [](State& s) {
             s.position = {100.f, -50.f};
         }},
        {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(5.f, 6.f)); }, 30,
         [](State& s) {
             s.position = {15.f, 26.f};
         }},
        {"ScaleTo uniform", [] { return ScaleTo::create(0.5f, 3.f); }, 30,
         [](State& s) { s.scaleX = s.scaleY = 3.f; }},
        {"ScaleTo x and y", [] { return ScaleTo::create(0.5f, 1.5f, 0.25f); }, 30,
         [](State& s) { s.scaleX = 1.5f, s.scaleY = 0.25f; }},
        {"ScaleBy uniform", [] { return ScaleBy::create(0.5f, 2.f); }, 30,
         [](State& s) { s.scaleX = s.scaleY = 4.f; }},
        {"ScaleBy x and y", [] { return ScaleBy::create(0.5f, 0.5f, 3.f); }, 30,
         [](State& s) { s.scaleX = 1.f, s.scaleY = 6.f; }},
        {"RotateTo", [] { return RotateTo::create(0.5f, 270.f); }, 30, [](State& s) { s.rotation = 270.f; }},
        {"RotateBy", [] { return RotateBy::create(0.5f, -45.f); }, 30, [](State& s) { s.rotation = -15.f; }},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, 30, [](State& s) { s.opacity = 255; }},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, 30, [](State& s) { s.opacity = 0; }},
        {"FadeTo", [] { return FadeTo::create(0.5f, 77); }, 30, [](State& s) { s.opacity = 77; }},
        {"TintTo", [] { return TintTo::create(0.5f, 200, 100, 0); }, 30,
         [](State& s) {
             s.color = {200, 100, 0};
         }},
        {"BezierTo", [&] { return BezierTo::create(0.5f, curve); }, 30,
         [](State& s) {
             // BezierTo takes the curve's end point as an absolute position.
             s.position = {300.f, 400.f};
         }},
        {"BezierBy", [&] { return BezierBy::create(0.5f, curve); }, 30,
         [](State& s) {
             // BezierBy takes the same point as an offset: (10, 20) + (300, 400).
             s.position = {310.f, 420.f};
         }},
        {"DelayTime", [] { return DelayTime::create(0.5f); }, 30, [](State&) {}},
        {"Show after Hide", [] { return Sequence::create(Hide::create(), Show::create()); }, 1,
         [](State&) {}},
        {"Hide", [] { return Hide::create(); }, 1, [](State& s) { s.visible = false; }},
        {"Sequence",
         [] {
             // The closing nullptr is accepted as an end marker and adds no step; the other
             // sequences here do without it.
             return Sequence::create(MoveBy::create(0.25f, Vec2(10.f, 0.f)), RotateTo::create(0.25f, 90.f),
                                     nullptr);
         },
         30,
         [](State& s) {
             s.position = {20.f, 20.f}, s.rotation = 90.f;
         }},
        {"Spawn",
         [] { return Spawn::create(MoveTo::create(0.5f, Vec2(0.f, 0.f)), FadeTo::create(0.25f, 0)); }, 30,
         [](State& s) {
             // The fade is over after 15 frames, and its opacity of 0 must hold while the move
             // runs on to frame 30.
             s.position = {0.f, 0.f}, s.opacity = 0;
         }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.125f, Vec2(1.f, 0.f)), 4); }, 30,
         [](State& s) { s.position.x = 14.f; }},
        {"EaseSineIn", [] { return EaseSineIn::create(MoveTo::create(0.5f, Vec2(100.f, 100.f))); }, 30,
         [](State& s) {
             s.position = {100.f, 100.f};
         }},
        {"EaseSineOut", [] { return EaseSineOut::create(ScaleTo::create(0.5f, 0.5f)); }, 30,
         [](State& s) { s.scaleX = s.scaleY = 0.5f; }},
        {"EaseSineInOut", [] { return EaseSineInOut::create(RotateBy::create(0.5f, 90.f)); }, 30,
         [](State& s) { s.rotation = 120.f; }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* original = addNode();
        Node* copy = addNode();
        FiniteTimeAction* action = c.make();
        original->runAction(action);
        // The clone is taken after the original has been handed to its node, so it must be able to
        // start on another node by itself.
        copy->runAction(action->clone());
        frames(c.frames - 1);
        // A one-frame case has not been stepped at all yet, so it has no earlier frame to check.
        if (c.frames > 1) {
            EXPECT_EQ(original->getNumberOfRunningActions(), 1u) << "finished a frame early";
        }
        // The summed float frame times may fall just short of 0.5 s here, so ending on this very
        // frame depends on the actions tolerating that rounding.
        frames(1);
        EXPECT_EQ(original->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(copy->getNumberOfRunningActions(), 0u);
        State want;
        c.change(want);
        expectState(want, original, "original");
        expectState(want, copy, "clone");
        // Both nodes leave the scene so that later cases do not step them.
        original->removeFromParent();
        copy->removeFromParent();
    }
}

// Like EndCase, but the frame count says when to look, not when the action ends.
struct MidCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
    int frames;
    std::function<void(State&)> change;
};

// Values part-way through: linear interpolation, the cubic Bézier curve and the sine eases.
TEST_F(ActionEndStateTest, ValuesPartWayThroughFollowTheirCurves) {
    // The ease-in is 1 - cos(t * pi / 2) and the ease-out is sin(t * pi / 2). At t = 0.5 the angle
    // is pi / 4, hence the factor 0.25.
    const float inAtHalf = 100.f * (1.f - std::cos(0.25f * 3.14159265f)); // 29.29
    const float outAtHalf = 100.f * std::sin(0.25f * 3.14159265f);        // 70.71
    // Linear cases start from the known state: a quarter of the way from 10 to 70 is 10 + 60 *
    // 0.25 = 25. The ease in and out is (1 - cos(pi * t)) / 2, which gives exactly half at t = 0.5
    // and about 0.146 at t = 0.25, so x is about 24.64 there.
    const std::vector<MidCase> cases = {
        {"MoveTo a quarter of the way", [] { return MoveTo::create(1.f, Vec2(70.f, 20.f)); }, 15,
         [](State& s) { s.position.x = 25.f; }},
        {"ScaleTo half way", [] { return ScaleTo::create(1.f, 4.f, 1.f); }, 30,
         [](State& s) { s.scaleX = 3.f, s.scaleY = 1.5f; }},
        {"RotateTo half way", [] { return RotateTo::create(1.f, 90.f); }, 30,
         [](State& s) { s.rotation = 60.f; }},
        {"FadeTo half way", [] { return FadeTo::create(1.f, 0); }, 30, [](State& s) { s.opacity = 100; }},
        {"TintTo half way", [] { return TintTo::create(1.f, 110, 220, 30); }, 30,
         [](State& s) {
             // Each channel moves on its own: (10 + 110) / 2 = 60, (20 + 220) / 2 = 120, and blue
             // already has its target value.
             s.color = {60, 120, 30};
         }},
        // From (10, 20) along offsets (0, 100), (100, 100), (100, 0): at t = 0.5 the offset is (50, 75).
        {"BezierBy at half time",
         [] {
             return BezierBy::create(1.f, {{0.f, 100.f}, {100.f, 100.f}, {100.f, 0.f}});
         },
         30,
         [](State& s) {
             // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so x is 37.5 + 12.5 = 50
             // and y is 37.5 + 37.5 = 75, added to the start (10, 20).
             s.position = {60.f, 95.f};
         }},
        {"EaseSineIn at half time", [] { return EaseSineIn::create(MoveBy::create(1.f, Vec2(100.f, 0.f))); },
         30, [&](State& s) { s.position.x = 10.f + inAtHalf; }},
        {"EaseSineOut at half time",
         [] { return EaseSineOut::create(MoveBy::create(1.f, Vec2(100.f, 0.f))); }, 30,
         [&](State& s) { s.position.x = 10.f + outAtHalf; }},
        {"EaseSineInOut at half time",
         [] { return EaseSineInOut::create(MoveBy::create(1.f, Vec2(100.f, 0.f))); }, 30,
         [](State& s) { s.position.x = 60.f; }},
        {"EaseSineInOut at a quarter",
         [] { return EaseSineInOut::create(MoveBy::create(1.f, Vec2(100.f, 0.f))); }, 15,
         [](State& s) { s.position.x = 10.f + 100.f * (1.f - std::sqrt(0.5f)) / 2.f; }},
        // An eased sequence: half of the eased time (0.5 of 1 s) is the end of its first half.
        {"EaseSineInOut over a sequence",
         [] {
             // The move has just ended and the fade has just been reached, so the opacity is still
             // expected to be 200.
             return EaseSineInOut::create(
                 Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), FadeTo::create(0.5f, 0)));
         },
         30, [](State& s) { s.position.x = 20.f; }},
    };
    for (const MidCase& c : cases) {
        Node* node = addNode();
        node->runAction(c.make());
        // Each of these actions lasts 1 s, so it is still running when its values are read.
        frames(c.frames);
        State want;
        c.change(want);
        expectState(want, node, c.name);
        // Takes the node away in the middle of its action, before the next case adds its own.
        node->removeFromParent();
    }
}

} // namespace
} // namespace eng::test
