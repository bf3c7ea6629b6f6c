// The window's letterbox (picture and mouse share one transform), the frame pacing that keeps real
// time, and the keyboard dispatch.
#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "input/KeyboardDispatcher.h"
#include "render/Letterbox.h"

namespace {

struct LetterboxCase {
    eng::Size window;
    float scale;
    float offsetX;
    float offsetY;
};

class LetterboxFit : public ::testing::TestWithParam<LetterboxCase> {};

// The 720 x 1280 picture in windows of many shapes: never stretched (one scale), never cropped (the
// picture fits), bars shared evenly; a mouse position maps back through the same transform.
TEST_P(LetterboxFit, KeepsTheAspectCentresThePictureAndMapsTheMouseBack) {
    const LetterboxCase& c = GetParam();
    const eng::Size picture(720.f, 1280.f);
    const eng::Letterbox box = eng::fitLetterbox(picture, c.window);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
    EXPECT_LE(picture.width * box.scale, c.window.width + 0.01f);
    EXPECT_LE(picture.height * box.scale, c.window.height + 0.01f);

    // The picture's corners land on the bars' inner edges; the window's centre is the picture's centre.
    const eng::Vec2 topLeft = box.toOutput(eng::Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(topLeft.x, c.offsetX);
    EXPECT_FLOAT_EQ(topLeft.y, c.offsetY);
    const eng::Vec2 centre = box.toPicture(eng::Vec2(c.window.width / 2.f, c.window.height / 2.f));
    EXPECT_NEAR(centre.x, 360.f, 1e-3f);
    EXPECT_NEAR(centre.y, 640.f, 1e-3f);
    const eng::Vec2 p(123.f, 987.f);
    const eng::Vec2 back = box.toPicture(box.toOutput(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    // A click in a bar is outside the picture.
    if (c.offsetX > 0.f) {
        EXPECT_LT(box.toPicture(eng::Vec2(c.offsetX / 2.f, 10.f)).x, 0.f);
    }
    if (c.offsetY > 0.f) {
        EXPECT_LT(box.toPicture(eng::Vec2(10.f, c.offsetY / 2.f)).y, 0.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(LetterboxCase{{720.f, 1280.f}, 1.f, 0.f, 0.f},           // the picture's own size
                      LetterboxCase{{360.f, 640.f}, 0.5f, 0.f, 0.f},           // same shape, smaller
                      LetterboxCase{{1920.f, 1080.f}, 0.84375f, 656.25f, 0.f}, // wide: side bars
                      LetterboxCase{{720.f, 1600.f}, 1.f, 0.f, 160.f},         // tall: top and bottom
                      LetterboxCase{{1000.f, 1280.f}, 1.f, 140.f, 0.f},        // wider, same height
                      LetterboxCase{{540.f, 2000.f}, 0.75f, 0.f, 520.f}));     // narrow and tall

TEST(LetterboxFit, NoAreaGivesTheIdentity) {
    for (const eng::Size& output : {eng::Size(0.f, 0.f), eng::Size(100.f, 0.f), eng::Size(-5.f, 10.f)}) {
        const eng::Letterbox box = eng::fitLetterbox(eng::Size(720.f, 1280.f), output);
        EXPECT_FLOAT_EQ(box.scale, 1.f);
        EXPECT_FLOAT_EQ(box.offsetX, 0.f);
        EXPECT_FLOAT_EQ(box.offsetY, 0.f);
    }
}

struct PaceCase {
    double elapsedFrames; // real time since the previous call, in frames of 1/60 s
    int steps;            // logic steps due
};

// A run of drawn frames of uneven length: the steps add up to the time passed, at most four a frame,
// and time beyond a full burst is let go rather than rushed later.
TEST(FramePacer, RunsTheStepsTheClockIsOwedUpToABurst) {
    constexpr double kStep = 1.0 / 60.0;
    eng::FramePacer pacer(kStep, 4);
    const PaceCase cases[] = {
        {0.5, 0},             // half a frame: nothing yet
        {0.5, 1},             // the other half: one step
        {1.0, 1},             // on time
        {2.0, 2},             // drawing took two frames: two steps catch up
        {2.5, 2},             // two and a half: two now, the half carries
        {0.5, 1},             // the carried half completes a step
        {3.0, 3},  {4.0, 4},  // a full burst
        {10.0, 4},            // far behind: a burst, the rest dropped
        {0.5, 0},             // nothing was carried from the dropped time
        {0.0, 0},  {-1.0, 0}, // a clock that jumps back adds nothing
        {0.5, 1},
    };
    int line = 0;
    for (const PaceCase& c : cases) {
        EXPECT_EQ(pacer.advance(c.elapsedFrames * kStep), c.steps) << "case " << line;
        ++line;
    }
    pacer.advance(0.9 * kStep);
    pacer.reset();
    EXPECT_EQ(pacer.advance(0.5 * kStep), 0) << "a reset forgets the time gathered";
}

class RecordingKeys : public eng::KeyboardHandler {
public:
    explicit RecordingKeys(bool uses) : uses_(uses) {}
    bool onKeyPressed(eng::Key key, bool repeat) override {
        pressed.push_back(key);
        repeats += repeat ? 1 : 0;
        return uses_;
    }
    void onKeyReleased(eng::Key key) override { released.push_back(key); }
    std::vector<eng::Key> pressed, released;
    int repeats = 0;

private:
    bool uses_;
};

TEST(KeyboardDispatcher, NewestHandlerFirstUntilOneUsesThePressReleasesReachAll) {
    eng::KeyboardDispatcher keys;
    RecordingKeys older(true), newer(false);
    keys.addHandler(&older);
    keys.addHandler(&newer);
    EXPECT_TRUE(keys.keyPressed(eng::Key::Left));
    EXPECT_TRUE(keys.keyPressed(eng::Key::Left, true));
    EXPECT_EQ(newer.pressed.size(), 2u);
    EXPECT_EQ(older.pressed.size(), 2u);
    EXPECT_EQ(older.repeats, 1);
    EXPECT_TRUE(keys.isDown(eng::Key::Left));
    keys.removeHandler(&older);
    EXPECT_FALSE(keys.keyPressed(eng::Key::P)) << "no handler uses it";
    keys.addHandler(&older);
    keys.releaseAll();
    EXPECT_FALSE(keys.isDown(eng::Key::Left));
    EXPECT_EQ(older.released.size(), 2u);
    EXPECT_EQ(newer.released.size(), 2u);
    keys.keyReleased(eng::Key::Left);
    EXPECT_EQ(older.released.size(), 2u) << "a key that is not down is not released again";
    EXPECT_EQ(eng::keyFromName("space"), eng::Key::Space);
    EXPECT_EQ(eng::keyFromName("m"), eng::Key::M);
    EXPECT_EQ(eng::keyFromName("mm"), eng::Key::Unknown);
    EXPECT_FALSE(keys.keyPressed(eng::Key::Unknown));
}

} // namespace
