// What the armature shows: tweened poses, display keys, the bone chain, placement and drawing, and nodes
// put in place of a display by code.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ArmatureTestSupport.h"

using namespace eng;
using armtest::ArmatureTest;
using armtest::QuadRecorder;

namespace {

constexpr float kPi = 3.14159265f;

struct TweenCase {
    const char* what;
    const char* movement;
    int steps;
    const char* bone;
    float BonePose::*field;
    float expected;
};

class Tween : public ArmatureTest, public ::testing::WithParamInterface<TweenCase> {};

/// Axis-aligned extent of a quad.
Size extent(const armtest::Quad& q) {
    float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
    for (const Vec2& c : q.corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Size(maxX - minX, maxY - minY);
}

/// A sprite of plain white pixels.
Sprite* whiteSprite(int w, int h) {
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4, 255);
    return Sprite::createWithTexture(Texture::createFromPixels(w, h, pixels.data()));
}

} // namespace

TEST_P(Tween, PosesBetweenKeyFramesFollowTheirTweens) {
    const TweenCase& c = GetParam();
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play(c.movement);
    frames(c.steps);
    EXPECT_NEAR(armature->getBone(c.bone)->getPose().*c.field, c.expected, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tween,
    ::testing::Values(
        TweenCase{"linear half way", "once", 15, "body", &BonePose::x, 15.f},
        TweenCase{"sine in", "once", 5, "arm", &BonePose::rotation, 90.f * (1.f - std::cos(kPi / 4.f))},
        TweenCase{"a key without tween holds", "once", 22, "arm", &BonePose::rotation, 90.f},
        TweenCase{"an omitted value is the rest value", "once", 25, "arm", &BonePose::rotation, 0.f},
        TweenCase{"an omitted position is the rest position", "once", 25, "arm", &BonePose::x, 10.f},
        TweenCase{"a bone without a timeline rests", "once", 15, "slot", &BonePose::y, 20.f},
        TweenCase{"sine out", "ease", 5, "body", &BonePose::y, 100.f * std::sin(kPi / 4.f)},
        TweenCase{"opacity tweens", "ease", 5, "body", &BonePose::opacity,
                  255.f * (1.f - std::sin(kPi / 4.f))},
        TweenCase{"sine in-out half way", "ease", 15, "body", &BonePose::y, 50.f},
        TweenCase{"a single key holds", "swing", 1, "body", &BonePose::rotation, 90.f},
        TweenCase{"blending in from rest half way", "blend", 5, "body", &BonePose::x, 50.f},
        TweenCase{"blend done", "blend", 12, "body", &BonePose::x, 100.f}));

TEST_F(ArmatureTest, ABlendIntoAMovementDelaysItsFrames) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    record(armature);
    armature->getAnimation()->play("once");
    frames(20);
    // From the middle of "once" (x = 20) into "blend" (x = 100) over 10 frames.
    armature->getAnimation()->play("blend");
    frames(5);
    EXPECT_NEAR(armature->getBone("body")->getPose().x, 60.f, 1e-3f);
    frames(14);
    EXPECT_EQ(events.back(), "21:START:blend");
    frames(1); // 10 frames of blend, then the movement's 10
    EXPECT_EQ(events.back(), "40:COMPLETE:blend");
    // Played with no blend, frame 0 shows at once.
    armature->getAnimation()->play("once", 0);
    EXPECT_EQ(armature->getBone("body")->getPose().x, 0.f);
}

TEST_F(ArmatureTest, DisplayKeysChangeTheShownDisplayUnlessForced) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    Bone* arm = armature->getBone("arm");
    ArmatureAnimation* animation = armature->getAnimation();
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    EXPECT_EQ(arm->getDisplayCount(), 2);

    animation->play("once");
    frames(19);
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    frames(1);
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    EXPECT_EQ(arm->getDisplayNode(), arm->getDisplay(1));
    frames(5);
    EXPECT_EQ(arm->getDisplayIndex(), -1);
    EXPECT_EQ(arm->getDisplayNode(), nullptr);

    // Unforced: the next key frame of the bone takes over again.
    animation->play("once");
    frames(5);
    arm->changeDisplayWithIndex(1, false);
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    frames(5);
    EXPECT_EQ(arm->getDisplayIndex(), 0);

    // Forced: kept through key frames and new movements.
    arm->changeDisplayWithIndex(1, true);
    frames(20);
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    animation->play("once");
    frames(3);
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    arm->changeDisplayWithIndex(0, false);
    EXPECT_FALSE(arm->isDisplayForced());

    testsupport::LogCapture log;
    arm->changeDisplayWithIndex(2, false);
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(ArmatureTest, ContentSizeIsTheRestPoseBoxCentredOnThePosition) {
    ASSERT_TRUE(manager()->addArmatureFileInfo(armtest::kWalkerFile));
    // body 20 x 20 at the origin, arm 8 x 24 at (10, 0); the slot has no picture.
    Armature* walker = Armature::create("walker");
    EXPECT_EQ(walker->getRestBox(), Rect(-10.f, -12.f, 24.f, 24.f));
    EXPECT_EQ(walker->getContentSize(), Size(24.f, 24.f));
    EXPECT_EQ(walker->getAnchorPoint(), Vec2(0.5f, 0.5f));
    walker->setPosition(100.f, 200.f);
    EXPECT_EQ(walker->getBoundingBox(), Rect(88.f, 188.f, 24.f, 24.f));
    // An armature drawn around its origin has the origin on its position.
    Armature* dot = Armature::create("dot");
    dot->setPosition(50.f, 60.f);
    EXPECT_EQ(dot->getBoundingBox(), Rect(40.f, 50.f, 20.f, 20.f));
    EXPECT_EQ(dot->convertToWorldSpace(dot->getArmatureToNodeTransform().apply(Vec2())), Vec2(50.f, 60.f));
}

TEST_F(ArmatureTest, BonesDrawInZOrderWithTheirChainOfTransformsOpacityAndTint) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    armature->setPosition(100.f, 200.f); // the armature's origin lands at (98, 200): see the box above
    QuadRecorder renderer;
    director()->setRenderer(&renderer);
    Texture* body = TextureCache::getInstance().getTextureForKey("anim/body.png");
    Texture* arm = TextureCache::getInstance().getTextureForKey("anim/arm.png");

    frames(1);
    ASSERT_EQ(renderer.quads.size(), 2u); // the slot bone shows an empty slot
    EXPECT_EQ(renderer.quads[0].texture, body);
    EXPECT_EQ(renderer.quads[0].centre(), Vec2(98.f, 200.f));
    EXPECT_EQ(renderer.quads[1].texture, arm);
    EXPECT_EQ(renderer.quads[1].centre(), Vec2(108.f, 200.f));
    EXPECT_EQ(extent(renderer.quads[1]), Size(8.f, 24.f));

    // At frame 10 of "once" the body has moved 10 right and the arm turned 90 degrees clockwise.
    armature->getAnimation()->play("once");
    frames(10);
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_NEAR(renderer.quads[1].centre().x, 118.f, 1e-3f);
    EXPECT_NEAR(renderer.quads[1].centre().y, 200.f, 1e-3f);
    EXPECT_NEAR(extent(renderer.quads[1]).width, 24.f, 1e-3f);
    EXPECT_NEAR(extent(renderer.quads[1]).height, 8.f, 1e-3f);

    // "swing" turns the body: the arm's joint (10, 0) on the body goes to (0, -10); opacities multiply.
    armature->setColor(Color3B(0, 255, 0));
    armature->getAnimation()->play("swing");
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_NEAR(renderer.quads[1].centre().x, 98.f, 1e-3f);
    EXPECT_NEAR(renderer.quads[1].centre().y, 190.f, 1e-3f);
    EXPECT_EQ(renderer.quads[0].tint, Color4B(0, 255, 0, 128));
    EXPECT_EQ(renderer.quads[1].tint, Color4B(0, 255, 0, 64));

    armature->setOpacity(0);
    frames(1);
    EXPECT_TRUE(renderer.quads.empty());
    director()->setRenderer(nullptr);
}

TEST_F(ArmatureTest, ANodePutInPlaceOfADisplayIsDrawnAndMovedWithTheBone) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    armature->setPosition(100.f, 200.f);
    QuadRecorder renderer;
    director()->setRenderer(&renderer);
    Bone* arm = armature->getBone("arm");
    Bone* slot = armature->getBone("slot");
    EXPECT_EQ(arm->getContentSize(), Size(8.f, 24.f));
    EXPECT_EQ(slot->getContentSize(), Size());

    // As the combo display does: a node at half the bone's content size, in place of display 0.
    Sprite* label = whiteSprite(2, 6);
    label->setPosition(arm->getContentSize().width / 2, arm->getContentSize().height / 2);
    arm->replaceDisplay(label, 0);
    Sprite* badge = whiteSprite(4, 4);
    slot->addDisplay(badge, 0);
    EXPECT_EQ(arm->getDisplay(0), label);
    EXPECT_TRUE(label->isRunning()); // brought on stage with the armature
    label->setColor(Color3B(255, 0, 0));
    armature->setColor(Color3B(0, 0, 255)); // tints the file's pictures only

    frames(1);
    ASSERT_EQ(renderer.quads.size(), 3u); // body (z 0), slot (z 1), arm (z 2)
    EXPECT_EQ(renderer.quads[1].centre(), Vec2(98.f, 220.f));
    EXPECT_EQ(renderer.quads[2].centre(), Vec2(108.f, 200.f));
    EXPECT_EQ(extent(renderer.quads[2]), Size(2.f, 6.f));
    EXPECT_EQ(renderer.quads[2].tint, Color4B(255, 0, 0, 255));
    EXPECT_EQ(renderer.quads[0].tint, Color4B(0, 0, 255, 255));

    armature->getAnimation()->play("once");
    frames(10);
    EXPECT_NEAR(renderer.quads[2].centre().x, 118.f, 1e-3f);
    EXPECT_NEAR(extent(renderer.quads[2]).width, 6.f, 1e-3f);

    // Appending past the end, and what is refused.
    testsupport::LogCapture log;
    slot->addDisplay(whiteSprite(1, 1), 7);
    EXPECT_EQ(slot->getDisplayCount(), 2);
    slot->replaceDisplay(whiteSprite(1, 1), 5);
    EXPECT_EQ(log.warnings().size(), 1u);
    Node* parented = Node::create();
    armature->addChild(parented);
    slot->addDisplay(parented, 0);
    slot->addDisplay(badge, 1); // already display 0 of this bone
    EXPECT_EQ(slot->getDisplay(0), badge);
    EXPECT_NE(slot->getDisplay(1), badge);

    armature->removeFromParent();
    EXPECT_FALSE(label->isRunning());
    director()->setRenderer(nullptr);
}

namespace {

/// Everything a bone shows, to compare two bones bit for bit.
struct Shown {
    BonePose pose;
    AffineTransform toArmature;
    float opacity = 0.f;
    int display = 0;
};

Shown shownBy(const Bone* bone) {
    return Shown{bone->getPose(), bone->getNodeToArmatureTransform(), bone->getCascadedOpacity(),
                 bone->getDisplayIndex()};
}

bool sameBits(const Shown& a, const Shown& b) {
    return std::memcmp(&a.pose, &b.pose, sizeof a.pose) == 0 &&
           std::memcmp(&a.toArmature, &b.toArmature, sizeof a.toArmature) == 0 &&
           std::memcmp(&a.opacity, &b.opacity, sizeof a.opacity) == 0 && a.display == b.display;
}

} // namespace

// The pose is worked out when a bone is looked at: an armature looked at now and then shows, whenever it
// is looked at, exactly what one looked at every frame shows; a frame event sees the frame before.
TEST_F(ArmatureTest, AnArmatureLookedAtNowAndThenShowsWhatOneLookedAtEveryFrameShows) {
    Armature* watched = walkerOnStage();
    ASSERT_NE(watched, nullptr);
    Armature* late = Armature::create("walker");
    ASSERT_NE(late, nullptr);
    watched->getParent()->addChild(late);
    const std::vector<std::string> bones = {"body", "arm", "slot"};
    std::vector<Shown> lastFrame(bones.size());
    auto look = [&] {
        for (size_t i = 0; i < bones.size(); ++i) lastFrame[i] = shownBy(watched->getBone(bones[i]));
    };
    auto expectSame = [&](const char* when) {
        for (size_t i = 0; i < bones.size(); ++i)
            EXPECT_TRUE(sameBits(shownBy(late->getBone(bones[i])), lastFrame[i])) << when << ": " << bones[i];
    };
    auto play = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            look();
        }
    };
    int eventsSeen = 0;
    late->getAnimation()->setFrameEventCallFunc([&](Bone* bone, const std::string&, int, int) {
        ++eventsSeen;
        const size_t i = size_t(std::find(bones.begin(), bones.end(), bone->getName()) - bones.begin());
        ASSERT_LT(i, bones.size());
        // Events fire before the frame's pose is set: they see the frame before, which `lastFrame` holds.
        EXPECT_TRUE(sameBits(shownBy(bone), lastFrame[i])) << "event on " << bone->getName();
    });
    watched->getAnimation()->play("once");
    late->getAnimation()->play("once");
    look();
    play(12);
    expectSame("frame 12 of once");
    // An unforced display choice made between two looks comes after the frames before it.
    watched->getBone("arm")->changeDisplayWithIndex(1, false);
    late->getBone("arm")->changeDisplayWithIndex(1, false);
    look();
    play(9);
    expectSame("frame 21 of once");
    // A blend starts from the pose last played, looked at or not.
    play(3);
    watched->getAnimation()->play("blend");
    late->getAnimation()->play("blend");
    look();
    expectSame("the start of the blend");
    play(6);
    expectSame("half way through the blend");
    play(2);
    watched->getAnimation()->stop();
    late->getAnimation()->stop();
    play(3);
    expectSame("after stop");
    EXPECT_GT(eventsSeen, 0);
}

TEST_F(ArmatureTest, BonesAMovementLeavesAloneHoldTheirRestPoseAndTheShownDisplaysAreDrawn) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    QuadRecorder renderer;
    director()->setRenderer(&renderer);
    Texture* body = TextureCache::getInstance().getTextureForKey("anim/body.png");
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 2u);
    const armtest::Quad restBody = renderer.quads[0];
    // Held past the frame's end: it is looked at through the whole test.
    const RefPtr<Armature> atRest = Armature::create("walker");
    ASSERT_NE(atRest.get(), nullptr);
    const auto expectTransform = [](const AffineTransform& got, const AffineTransform& want,
                                    const char* what) {
        EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
        EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
        EXPECT_NEAR(got.c, want.c, 1e-4f) << what;
        EXPECT_NEAR(got.d, want.d, 1e-4f) << what;
        EXPECT_NEAR(got.tx, want.tx, 1e-3f) << what;
        EXPECT_NEAR(got.ty, want.ty, 1e-3f) << what;
    };

    // "once" moves the body; "spin" turns only the arm, so the body and the slot under it go back to rest
    // and stay there while the arm turns on the body's joint.
    armature->getAnimation()->play("once");
    frames(5);
    armature->getAnimation()->play("spin");
    for (int i = 0; i < 14; ++i) {
        frames(1);
        ASSERT_EQ(renderer.quads.size(), 2u);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(renderer.quads[0].corners[c], restBody.corners[c]) << "frame " << i;
        Armature* posed = Armature::create("walker");
        ASSERT_NE(posed, nullptr);
        posed->getAnimation()->play("spin");
        posed->getAnimation()->gotoAndPause(armature->getAnimation()->getCurrentFrame());
        for (const char* bone : {"body", "arm", "slot"}) {
            const Armature* want = std::strcmp(bone, "arm") == 0 ? posed : atRest.get();
            expectTransform(armature->getBone(bone)->getNodeToArmatureTransform(),
                            want->getBone(bone)->getNodeToArmatureTransform(), bone);
        }
    }

    // A display shown or hidden by code while the movement runs is drawn, or not, from the next frame.
    Bone* arm = armature->getBone("arm");
    arm->changeDisplayWithIndex(1, true);
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_EQ(renderer.quads[1].texture, body);
    arm->changeDisplayWithIndex(-1, true);
    frames(1);
    EXPECT_EQ(renderer.quads.size(), 1u);
    arm->changeDisplayWithIndex(0, false);
    frames(1);
    EXPECT_EQ(renderer.quads.size(), 2u);
    director()->setRenderer(nullptr);
}

namespace {

bool sameQuad(const armtest::Quad& a, const armtest::Quad& b) {
    return a.texture == b.texture && std::memcmp(a.corners, b.corners, sizeof a.corners) == 0 &&
           a.tint.r == b.tint.r && a.tint.g == b.tint.g && a.tint.b == b.tint.b && a.tint.a == b.tint.a;
}

struct HideCase {
    const char* what;
    bool hideParent;
};

class HiddenArmature : public ArmatureTest, public ::testing::WithParamInterface<HideCase> {};

} // namespace

// An armature nobody draws is not posed, but its clock, events and loops run on: shown again (itself or
// its parent), it draws and reports exactly what a twin that was never hidden does.
TEST_P(HiddenArmature, ShownAgainItDrawsAndReportsWhatOneNeverHiddenDoes) {
    const HideCase& c = GetParam();
    ASSERT_TRUE(manager()->addArmatureFileInfo(armtest::kWalkerFile));
    Scene* scene = runScene();
    QuadRecorder renderer;
    director()->setRenderer(&renderer);
    Armature* arms[2] = {};
    Node* holders[2] = {};
    std::vector<std::string> reported[2];
    for (int k = 0; k < 2; ++k) {
        holders[k] = Node::create();
        holders[k]->setPosition(200.f, 300.f);
        scene->addChild(holders[k]);
        arms[k] = Armature::create("walker");
        ASSERT_NE(arms[k], nullptr);
        holders[k]->addChild(arms[k]);
        arms[k]->getAnimation()->setMovementEventCallFunc(
            [this, &reported, k](Armature*, MovementEventType type, const std::string& movement) {
                reported[k].push_back(std::to_string(step) + ":" + typeName(type) + ":" + movement);
            });
        arms[k]->getAnimation()->setFrameEventCallFunc(
            [this, &reported, k](Bone* bone, const std::string& name, int origin, int current) {
                reported[k].push_back(std::to_string(step) + ":" + name + "@" + bone->getName() + ":" +
                                      std::to_string(origin) + "/" + std::to_string(current));
            });
    }
    Armature* twin = arms[0];
    Armature* hidden = arms[1];
    Node* toHide = c.hideParent ? holders[1] : static_cast<Node*>(hidden);
    int drawnFramesCompared = 0;
    // Both drawn: the hidden one's quads follow the twin's and must be the same to the bit.
    auto expectSameDrawing = [&](const char* when) {
        ASSERT_FALSE(renderer.quads.empty()) << when;
        ASSERT_EQ(renderer.quads.size() % 2, 0u) << when;
        const size_t half = renderer.quads.size() / 2;
        for (size_t i = 0; i < half; ++i)
            EXPECT_TRUE(sameQuad(renderer.quads[i], renderer.quads[half + i])) << when << ": quad " << i;
        for (const char* bone : {"body", "arm", "slot"})
            EXPECT_TRUE(sameBits(shownBy(twin->getBone(bone)), shownBy(hidden->getBone(bone))))
                << when << ": " << bone;
        ++drawnFramesCompared;
    };
    auto hideFor = [&](int n, const char* when) {
        toHide->setVisible(false);
        frames(n);
        toHide->setVisible(true);
        frames(1);
        expectSameDrawing(when);
    };
    auto both = [&](auto&& f) {
        f(twin);
        f(hidden);
    };

    both([](Armature* a) { a->getAnimation()->play("once"); });
    frames(4);
    expectSameDrawing("before hiding");
    // Across a frame event, a tween's key and the display keys of frames 20 and 25.
    hideFor(22, "shown again near the end of once");
    // Across the movement's end (COMPLETE and its last event).
    hideFor(6, "shown again after once completed");
    // A movement started while hidden, across several laps of a loop.
    toHide->setVisible(false);
    both([](Armature* a) { a->getAnimation()->play("spin"); });
    hideFor(27, "shown again in the third lap of spin");
    // A blend started while hidden, shown half way through it.
    toHide->setVisible(false);
    both([](Armature* a) { a->getAnimation()->play("blend"); });
    hideFor(4, "shown again half way through the blend");
    hideFor(12, "shown again after the blend");

    EXPECT_EQ(reported[1], reported[0]);
    EXPECT_THAT(reported[0], ::testing::Contains(::testing::HasSubstr("LOOP_COMPLETE:spin")));
    EXPECT_THAT(reported[0], ::testing::Contains(::testing::HasSubstr("COMPLETE:once")));
    EXPECT_THAT(reported[0], ::testing::Contains(::testing::HasSubstr("tick@")));
    EXPECT_EQ(drawnFramesCompared, 6);
    director()->setRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, HiddenArmature,
                         ::testing::Values(HideCase{"the armature hidden", false},
                                           HideCase{"its parent hidden", true}),
                         [](const ::testing::TestParamInfo<HideCase>& info) {
                             return info.param.hideParent ? "ParentHidden" : "ArmatureHidden";
                         });

// A bone asked for its transform while its armature is not drawn is posed for the armature's time first:
// it answers what the bone of a twin drawn every frame answers.
TEST_F(ArmatureTest, ABoneOfAHiddenArmatureAnswersForTheCurrentFrame) {
    Armature* twin = walkerOnStage();
    ASSERT_NE(twin, nullptr);
    QuadRecorder renderer;
    director()->setRenderer(&renderer);
    Armature* hidden = Armature::create("walker");
    ASSERT_NE(hidden, nullptr);
    twin->getParent()->addChild(hidden);
    hidden->setVisible(false);
    twin->getAnimation()->play("spin");
    hidden->getAnimation()->play("spin");
    for (int i = 0; i < 14; ++i) {
        frames(1);
        // The twin was posed by being drawn; its arm turns every frame, so a stale pose differs.
        const Shown want = shownBy(twin->getBone("arm"));
        // The transform is asked first: nothing else has posed the hidden armature this frame.
        const AffineTransform got = hidden->getBone("arm")->getNodeToArmatureTransform();
        EXPECT_EQ(std::memcmp(&got, &want.toArmature, sizeof got), 0) << "frame " << i;
        EXPECT_TRUE(sameBits(shownBy(hidden->getBone("arm")), want)) << "frame " << i;
    }
    director()->setRenderer(nullptr);
}

namespace {

// Restores pose sharing whatever a test leaves it at.
struct SharingSwitch {
    explicit SharingSwitch(bool on) { ArmatureAnimation::setPoseSharing(on); }
    ~SharingSwitch() { ArmatureAnimation::setPoseSharing(true); }
};

} // namespace

// Armatures of one kind take over the poses another worked out for the same movement and time. A scene of
// walkers, some in step, some a few frames apart, one with a display forced, others in other movements
// (one through a blend), is played with the poses shared and again with every armature working out its
// own: every bone of every armature shows the same, bit for bit, in every frame.
TEST_F(ArmatureTest, ArmaturesThatSharePosesShowWhatEachWorkedOutAloneShows) {
    ASSERT_TRUE(manager()->addArmatureFileInfo(armtest::kWalkerFile));
    struct Walker {
        const char* movement;
        int startFrame;
        bool forceArm;
    };
    const Walker walkers[] = {{"spin", 0, false},  {"spin", 3, false}, {"spin", 0, true},
                              {"spin", 7, false},  {"once", 0, false}, {"ease", 2, false},
                              {"blend", 4, false}, {"once", 0, false}};
    const std::vector<std::string> boneNames = {"body", "arm", "slot"};
    const auto play = [&](bool sharing) {
        const SharingSwitch sharingSwitch(sharing);
        Scene* scene = runScene();
        std::vector<Armature*> arms;
        for (size_t k = 0; k < std::size(walkers); ++k) {
            arms.push_back(Armature::create("walker"));
            scene->addChild(arms.back());
        }
        std::vector<Shown> shown;
        for (int frame = 0; frame < 40; ++frame) {
            for (size_t k = 0; k < arms.size(); ++k) {
                if (walkers[k].startFrame == frame) arms[k]->getAnimation()->play(walkers[k].movement);
                if (walkers[k].forceArm && frame == 5)
                    arms[k]->getBone("arm")->changeDisplayWithIndex(1, true);
            }
            frames(1);
            for (Armature* arm : arms)
                for (const std::string& bone : boneNames) shown.push_back(shownBy(arm->getBone(bone)));
        }
        return shown;
    };
    const std::vector<Shown> alone = play(false);
    const std::vector<Shown> shared = play(true);
    ASSERT_EQ(shared.size(), alone.size());
    const size_t perFrame = std::size(walkers) * boneNames.size();
    for (size_t i = 0; i < alone.size(); ++i)
        EXPECT_TRUE(sameBits(shared[i], alone[i]))
            << "frame " << i / perFrame << ", walker " << i % perFrame / boneNames.size() << ", bone "
            << boneNames[i % boneNames.size()];
}
