// Drawing into the off-screen frame (and a window under the dummy video driver), read back pixel by pixel.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/Texture.h"

using eng::Color4B;
using eng::FrameStats;
using eng::Rect;
using eng::Renderer;
using eng::Texture;
using eng::Vec2;
using eng::Vertex;
using render_test::fixture;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);

// Corners (bottom left, bottom right, top right, top left) of an axis-aligned box in design units.
struct Box {
    Vec2 c[4];
    Box(float x, float y, float w, float h) : c{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}} {}
};

// A texture of one colour, retained so it outlives the frame's release pool.
Texture* solidTexture(const Color4B& color, int side = 4) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < side * side; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    Texture* t = Texture::createFromPixels(side, side, rgba.data());
    t->retain();
    return t;
}

Rect whole(const Texture* t) {
    return Rect(0.f, 0.f, float(t->getPixelsWide()), float(t->getPixelsHigh()));
}

void expectNear(const Color4B& actual, const Color4B& expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// A 100 x 80 off-screen frame: one design unit per pixel, design origin at the bottom left.
class OffscreenTest : public render_test::PoolTest {
protected:
    void SetUp() override {
        renderer = Renderer::createOffscreen(100, 80);
        ASSERT_NE(renderer, nullptr);
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(OffscreenTest, FrameHasTheRequestedSizeAndBadSizesAreRefused) {
    EXPECT_EQ(renderer->getFrameSize(), eng::Size(100.f, 80.f));
    EXPECT_EQ(Renderer::createOffscreen(0, 10), nullptr);
    EXPECT_EQ(Renderer::createOffscreen(10, -1), nullptr);
}

TEST_F(OffscreenTest, SolidQuadLandsWithDesignYUp) {
    renderer->beginFrame(kBlack);
    renderer->drawSolidQuad(Box(10, 10, 20, 10).c, kRed);
    renderer->endFrame();
    // Design y 10..20 is pixel rows 60..70 of an 80-row frame.
    EXPECT_EQ(renderer->readPixel(20, 65), kRed);
    EXPECT_EQ(renderer->readPixel(20, 15), kBlack);
    EXPECT_EQ(renderer->readPixel(5, 65), kBlack);
    EXPECT_EQ(renderer->readPixel(35, 65), kBlack);
    EXPECT_EQ(renderer->readPixel(20, 55), kBlack);
    EXPECT_EQ(renderer->readPixel(100, 0), Color4B(0, 0, 0, 0));
}

TEST_F(OffscreenTest, ViewTransformScalesShiftsAndFlips) {
    // Half-size design (50 x 40) drawn at twice the size, shifted 4 pixels right.
    renderer->setViewTransform(Renderer::makeViewTransform(80.f, 2.f, 2.f, 4.f, 0.f));
    renderer->beginFrame(kBlack);
    renderer->drawSolidQuad(Box(0, 0, 10, 5).c, kGreen);
    renderer->endFrame();
    // Design (0..10, 0..5) is pixels x 4..24, rows 70..80.
    EXPECT_EQ(renderer->readPixel(5, 79), kGreen);
    EXPECT_EQ(renderer->readPixel(23, 71), kGreen);
    EXPECT_EQ(renderer->readPixel(2, 75), kBlack);
    EXPECT_EQ(renderer->readPixel(26, 75), kBlack);
    EXPECT_EQ(renderer->readPixel(10, 68), kBlack);
}

TEST_F(OffscreenTest, TexturedQuadKeepsThePictureUpright) {
    Texture* quad = Texture::createFromFile(fixture("quad.png"));
    ASSERT_NE(quad, nullptr);
    renderer->beginFrame(kBlack);
    renderer->drawTexturedQuad(quad, whole(quad), Box(0, 0, 40, 40).c, kWhite);
    renderer->endFrame();
    // The picture's top row (red, green) is at the top of the quad: rows 40..80. Sampled near the
    // corners, where linear filtering has no neighbour to blend in.
    expectNear(renderer->readPixel(3, 43), kRed);
    expectNear(renderer->readPixel(36, 43), kGreen);
    expectNear(renderer->readPixel(3, 76), kBlue);
    expectNear(renderer->readPixel(36, 76), Color4B(127, 127, 127, 255), 3); // half-transparent white
    EXPECT_EQ(renderer->readPixel(50, 70), kBlack);
}

TEST_F(OffscreenTest, TexRectPicksPartOfThePicture) {
    Texture* quad = Texture::createFromFile(fixture("quad.png"));
    ASSERT_NE(quad, nullptr);
    struct Case {
        Rect texRect;
        Color4B expected;
    };
    for (const Case& c : {Case{Rect(1, 0, 1, 1), kGreen}, Case{Rect(0, 1, 1, 1), kBlue}}) {
        renderer->beginFrame(kBlack);
        renderer->drawTexturedQuad(quad, c.texRect, Box(20, 20, 40, 40).c, kWhite);
        renderer->endFrame();
        for (Vec2 p : {Vec2(25, 25), Vec2(55, 25), Vec2(25, 55), Vec2(55, 55)})
            expectNear(renderer->readPixel(int(p.x), 80 - int(p.y)), c.expected);
    }
}

TEST_F(OffscreenTest, TintAndOpacityBlendOverTheFrame) {
    Texture* white = solidTexture(kWhite);
    struct Case {
        bool textured;
        Color4B color;
        Color4B expected; // over a black frame
    };
    const Case cases[] = {
        {true, {255, 0, 0, 255}, {255, 0, 0, 255}}, {true, {255, 255, 255, 128}, {128, 128, 128, 255}},
        {true, {0, 255, 0, 64}, {0, 64, 0, 255}},   {false, {0, 0, 255, 128}, {0, 0, 128, 255}},
        {false, {255, 255, 0, 0}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.textured ? "textured" : "solid") << " alpha " << int(c.color.a));
        renderer->beginFrame(kBlack);
        if (c.textured)
            renderer->drawTexturedQuad(white, whole(white), Box(10, 10, 30, 30).c, c.color);
        else
            renderer->drawSolidQuad(Box(10, 10, 30, 30).c, c.color);
        renderer->endFrame();
        expectNear(renderer->readPixel(25, 55), c.expected);
    }
    white->release();
}

TEST_F(OffscreenTest, QuadsOfOneTextureShareADrawCallAndOrderIsKept) {
    Texture* red = solidTexture(kRed);
    Texture* green = solidTexture(kGreen);

    renderer->beginFrame(kBlack);
    for (int i = 0; i < 5; ++i) renderer->drawTexturedQuad(red, whole(red), Box(i * 10.f, 0, 8, 8).c, kWhite);
    renderer->endFrame();
    EXPECT_EQ(renderer->getLastFrameDrawCalls(), 1);

    // red, green, red again, each smaller and on top of the one before: three calls, last on top.
    renderer->beginFrame(kBlack);
    renderer->drawTexturedQuad(red, whole(red), Box(0, 0, 60, 60).c, kWhite);
    renderer->drawTexturedQuad(green, whole(green), Box(10, 10, 40, 40).c, kWhite);
    renderer->drawTexturedQuad(red, whole(red), Box(20, 20, 20, 20).c, kWhite);
    renderer->drawSolidQuad(Box(28, 28, 4, 4).c, kBlue);
    renderer->drawSolidQuad(Box(70, 0, 4, 4).c, kBlue);
    renderer->endFrame();
    EXPECT_EQ(renderer->getLastFrameDrawCalls(), 4);
    EXPECT_EQ(renderer->readPixel(5, 75), kRed);
    EXPECT_EQ(renderer->readPixel(15, 65), kGreen);
    EXPECT_EQ(renderer->readPixel(25, 55), kRed);
    EXPECT_EQ(renderer->readPixel(30, 50), kBlue);
    EXPECT_EQ(renderer->readPixel(72, 78), kBlue);

    // A quad wholly outside the frame costs nothing.
    renderer->beginFrame(kBlack);
    renderer->drawTexturedQuad(green, whole(green), Box(-50, 0, 20, 20).c, kWhite);
    renderer->drawTexturedQuad(green, whole(green), Box(0, 100, 20, 20).c, kWhite);
    renderer->endFrame();
    EXPECT_EQ(renderer->getLastFrameDrawCalls(), 0);

    red->release();
    green->release();
}

TEST_F(OffscreenTest, FrameStatsCountQuadsAndTheirAreaClippedToTheFrame) {
    Texture* red = solidTexture(kRed);
    renderer->beginFrame(kBlack);
    renderer->drawSolidQuad(Box(0, 0, 100, 80).c, kBlue);                       // the whole frame: 8000
    renderer->drawTexturedQuad(red, whole(red), Box(90, 70, 20, 20).c, kWhite); // a 10 x 10 corner on screen
    renderer->drawSolidQuad(Box(-40, 0, 20, 20).c, kBlue);                      // wholly outside: not counted
    const Vertex tri[3] = {
        {Vec2(0, 0), Vec2(), kWhite}, {Vec2(40, 0), Vec2(), kWhite}, {Vec2(0, 40), Vec2(), kWhite}};
    renderer->drawTriangles(nullptr, tri, 3, nullptr, 0); // 800
    renderer->endFrame();
    const FrameStats stats = renderer->getLastFrameStats();
    EXPECT_EQ(stats.quads, 2);
    EXPECT_EQ(stats.triangles, 1);
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_NEAR(stats.pixelsCovered, 8000.0 + 100.0 + 800.0, 0.01);
    EXPECT_NEAR(stats.overdraw, 8900.0 / 8000.0, 1e-6);

    // A rotated square half over the left edge keeps the half inside.
    const Vec2 diamond[4] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    EXPECT_NEAR(Renderer::clippedArea(diamond, 4, 100.f, 80.f), 50.0, 1e-3);
    EXPECT_EQ(Renderer::clippedArea(diamond, 2, 100.f, 80.f), 0.0);
    red->release();
}

// One shape of a test frame: a solid quad, or the shaded picture when `shaded`.
struct Shape {
    float x, y, w, h;
    Color4B color;
    bool shaded = false;
    float turn = 0.f;  // degrees about the centre
    bool flip = false; // mirrored left to right
};

struct RedrawCase {
    const char* name;
    Color4B firstClear;
    std::vector<Shape> first;
    Color4B secondClear;
    std::vector<Shape> second;
};

// A 16 x 16 picture whose every pixel differs, half transparent at one side, so a misplaced or
// missing piece of a redraw shows.
Texture* shadedTexture() {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            rgba.insert(rgba.end(), {(unsigned char)(x * 16), (unsigned char)(y * 16), 128,
                                     (unsigned char)(128 + x * 8)});
    Texture* t = Texture::createFromPixels(16, 16, rgba.data());
    t->retain();
    return t;
}

void drawShapes(Renderer& renderer, Texture* shaded, const Color4B& clear, const std::vector<Shape>& shapes) {
    renderer.beginFrame(clear);
    for (const Shape& s : shapes) {
        Box box(s.x, s.y, s.w, s.h);
        if (s.flip) {
            std::swap(box.c[0], box.c[1]);
            std::swap(box.c[2], box.c[3]);
        }
        if (s.turn != 0.f) {
            const float a = s.turn * 3.14159265f / 180.f;
            const Vec2 centre(s.x + s.w / 2.f, s.y + s.h / 2.f);
            for (Vec2& c : box.c) {
                const Vec2 d = c - centre;
                c = centre +
                    Vec2(d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a));
            }
        }
        if (s.shaded)
            renderer.drawTexturedQuad(shaded, whole(shaded), box.c, s.color);
        else
            renderer.drawSolidQuad(box.c, s.color);
    }
    renderer.endFrame();
}

// Draws each case's first frame and then its second with `renderer`, and the second alone with a
// fresh renderer from `make`: every pixel must agree (a window's frames are read by a screenshot).
// SDL's software renderer redraws at least `minInPart` of the cases in part (a GPU window redraws the
// first change after a whole frame whole, so few of its cases are).
void expectRedrawsMatchWholeFrames(Renderer& renderer, const std::function<std::unique_ptr<Renderer>()>& make,
                                   const std::string& shotFolder, int minInPart) {
    const Color4B half(255, 255, 255, 128);
    const Shape back{0, 0, 100, 80, kWhite, true};
    std::vector<Shape> many = {back}, manyMoved = {back};
    for (int i = 0; i < 20; ++i) {
        many.push_back(Shape{float(i * 5), float(i * 3), 12, 12, kRed});
        manyMoved.push_back(Shape{float(i * 5 + 2), float(i * 3 + 1), 12, 12, kRed});
    }
    // Pictures drawn larger than they are (16 texels on 23 pixels), overlapping like a board's bubbles.
    std::vector<Shape> board = {back}, boardPulsing = {back};
    for (int i = 0; i < 12; ++i) {
        const Shape bubble{float(i % 4) * 20.f + 3.f, float(i / 4) * 20.f + 5.f, 23, 23, kWhite, true};
        board.push_back(bubble);
        boardPulsing.push_back(bubble);
        if (i == 5) boardPulsing.back() = Shape{bubble.x - 1.f, bubble.y - 1.f, 25, 25, kWhite, true};
    }
    std::vector<Shape> glints = board, glintsTurned = board;
    for (int i = 0; i < 12; i += 3) {
        glints.push_back(Shape{float(i % 4) * 20.f + 8.f, float(i / 4) * 20.f + 9.f, 9, 9, half, true, 10.f});
        glintsTurned.push_back(Shape{float(i % 4) * 20.f + 8.5f, float(i / 4) * 20.f + 9.f, 9, 9,
                                     Color4B(255, 255, 255, 64), true, 25.f});
    }
    const RedrawCase cases[] = {
        {"a picture drawn larger pulses among overlapping ones", kBlack, board, kBlack, boardPulsing},
        {"turned glints turn and fade over pictures", kBlack, glints, kBlack, glintsTurned},
        {"a mirrored picture moves",
         kBlack,
         {back, {30, 20, 20, 20, kWhite, true, 0.f, true}},
         kBlack,
         {back, {33, 21, 20, 20, kWhite, true, 0.f, true}}},
        {"a picture cut by the frame's edge moves",
         kBlack,
         {back, {-10, 30, 30, 30, kWhite, true}},
         kBlack,
         {back, {-9, 30, 30, 30, kWhite, true}}},
        {"a picture at its own size moves over one drawn larger",
         kBlack,
         {back, {10, 10, 16, 16, kWhite, true}},
         kBlack,
         {back, {12, 11, 16, 16, kWhite, true}}},
        {"a quad moves", kBlack, {back, {10, 10, 20, 20, kRed}}, kBlack, {back, {30, 25, 20, 20, kRed}}},
        {"a picture moves within a pixel",
         kBlack,
         {back, {10.2f, 10.1f, 20, 20, kWhite, true}},
         kBlack,
         {back, {10.6f, 10.7f, 20, 20, kWhite, true}}},
        {"a half-transparent quad appears", kBlack, {back}, kBlack, {back, {40, 30, 25, 25, half, true}}},
        {"a quad goes", kBlack, {back, {40, 30, 25, 25, kGreen}}, kBlack, {back}},
        {"two far corners change",
         kBlack,
         {back, {0, 0, 10, 10, kRed}, {88, 68, 10, 10, kBlue}},
         kBlack,
         {back, {2, 1, 10, 10, kRed}, {86, 66, 10, 10, kGreen}}},
        {"a tint changes",
         kBlack,
         {back, {20, 20, 30, 30, kWhite, true}},
         kBlack,
         {back, {20, 20, 30, 30, half, true}}},
        {"everything moves", kBlack, many, kBlack, manyMoved},
        {"the clear colour changes", kBlack, {{10, 10, 20, 20, kRed}}, kBlue, {{10, 10, 20, 20, kRed}}},
        {"a quad moves over a transparent clear",
         Color4B(0, 0, 0, 0),
         {{10, 10, 20, 20, half}},
         Color4B(0, 0, 0, 0),
         {{15, 12, 20, 20, half}}},
    };
    Texture* shaded = shadedTexture();
    int redrawnInPart = 0;
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawShapes(renderer, shaded, c.firstClear, c.first);
        if (!shotFolder.empty()) renderer.requestScreenshot(shotFolder + "/drawn-over.png");
        drawShapes(renderer, shaded, c.secondClear, c.second);
        std::unique_ptr<Renderer> fresh = make();
        ASSERT_NE(fresh, nullptr);
        if (!shotFolder.empty()) fresh->requestScreenshot(shotFolder + "/whole.png");
        drawShapes(*fresh, shaded, c.secondClear, c.second);
        int differing = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                if (!(renderer.readPixel(x, y) == fresh->readPixel(x, y))) ++differing;
        EXPECT_EQ(differing, 0);
        if (renderer.getLastFrameStats().pixelsRedrawn < 8000.0) ++redrawnInPart;
    }
    // Most cases change a small part: those are the ones redrawn alone.
    EXPECT_GE(redrawnInPart, minInPart);
    shaded->release();
}

TEST_F(OffscreenTest, AFrameDrawnOverTheLastOneMatchesItDrawnWhole) {
    expectRedrawsMatchWholeFrames(
        *renderer, [] { return Renderer::createOffscreen(100, 80); }, "", 8);
}

// A window of each kind: SDL's GL renderer (under xvfb-run, Mesa's rasteriser) and the window surface
// drawn by SDL's software renderer, as SDL_RENDER_DRIVER picks them.
class RendererWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam()); }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        eng::AutoreleasePool::getInstance().clear();
    }
    static std::unique_ptr<Renderer> open(int w, int h) {
        return Renderer::createWindow("render test", w, h);
    }
};

TEST_P(RendererWindow, AFrameDrawnOverTheLastOneMatchesItDrawnWhole) {
    render_test::TempDir dir;
    auto renderer = open(100, 80);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // Without a GL renderer (the dummy video driver) the window falls back to its surface.
    if (std::string(GetParam()) == "software") {
        EXPECT_TRUE(renderer->drawsIntoWindowSurface());
    }
    expectRedrawsMatchWholeFrames(
        *renderer, [] { return open(100, 80); }, dir.path().string(),
        renderer->drawsIntoWindowSurface() ? 8 : 0);
}

// A resting body's rounding moves a shape by ten-thousandths of a pixel each frame: that is no change
// to draw, for either kind; a slow drift still shows once it has gone past a sliver of a pixel (a GPU
// draws at fractions of a pixel) or into the next pixel (software).
TEST_P(RendererWindow, AShapeThatCreepsBySliversIsDrawnOnlyOnceItHasMoved) {
    auto renderer = open(100, 80);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    Texture* shaded = shadedTexture();
    const auto frame = [&](float x) {
        drawShapes(*renderer, shaded, kBlack,
                   {{0, 0, 100, 80, kWhite, true}, {x, 10.3f, 20, 20, kWhite, true}});
        return renderer->getLastFrameStats().drawn;
    };
    frame(10.2f);
    EXPECT_FALSE(frame(10.2003f));
    EXPECT_FALSE(frame(10.2006f));
    EXPECT_FALSE(frame(10.2009f));
    // Past a sixty-fourth of a pixel (a GPU) or into the next pixel (software) it is drawn.
    EXPECT_TRUE(frame(renderer->drawsIntoWindowSurface() ? 11.05f : 10.23f));
    shaded->release();
}

INSTANTIATE_TEST_SUITE_P(BothKinds, RendererWindow, ::testing::Values("opengl", "software"));

TEST_F(OffscreenTest, AnEqualFrameIsNotDrawnAndAChangedOneIs) {
    Texture* shaded = shadedTexture();
    const Shape back{0, 0, 100, 80, kWhite, true};
    drawShapes(*renderer, shaded, kBlack, {back, {10, 10, 10, 10, kRed}});
    EXPECT_TRUE(renderer->getLastFrameStats().drawn);
    EXPECT_EQ(renderer->getLastFrameStats().pixelsRedrawn, 8000.0);

    drawShapes(*renderer, shaded, kBlack, {back, {10, 10, 10, 10, kRed}});
    EXPECT_FALSE(renderer->getLastFrameStats().drawn);
    EXPECT_EQ(renderer->getLastFrameStats().pixelsRedrawn, 0.0);
    EXPECT_EQ(renderer->getLastFrameStats().quads, 2); // still counted: the frame holds them

    drawShapes(*renderer, shaded, kBlack, {back, {12, 10, 10, 10, kRed}});
    EXPECT_TRUE(renderer->getLastFrameStats().drawn);
    EXPECT_GT(renderer->getLastFrameStats().pixelsRedrawn, 0.0);

    renderer->invalidate();
    drawShapes(*renderer, shaded, kBlack, {back, {12, 10, 10, 10, kRed}});
    EXPECT_EQ(renderer->getLastFrameStats().pixelsRedrawn, 8000.0);
    shaded->release();
}

// The renderer lays a picture's copy from its corners cut to whole pixels (the left and top edge, the
// width and the height): a picture 23.4 pixels wide whose right edge crosses a pixel while its left edge
// and cut width stay is laid on the same pixels, and a frame of only that is no change. Each frame still
// equals the same frame drawn whole, with the renderer's copies and with SDL's.
TEST_F(OffscreenTest, ACopyLaidOnTheSamePixelsIsNoChangeWhereverItsCornersLie) {
    Texture* shaded = shadedTexture();
    const Shape back{0, 0, 100, 80, kWhite, true};
    struct Step {
        float x;
        bool drawn; // with the renderer's own copies
    };
    const Step steps[] = {{10.5f, true}, {10.7f, false}, {10.9f, false}, {11.2f, true}, {11.2f, false}};
    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "the renderer's copies" : "SDL's copies");
        std::unique_ptr<Renderer> drawn = Renderer::createOffscreen(100, 80);
        ASSERT_NE(drawn, nullptr);
        drawn->setDirectCopies(direct);
        // A renderer drawing a picture takes its copy from the one before, so the frames drawn whole
        // come after the others.
        std::vector<std::vector<Color4B>> pixels;
        for (const Step& step : steps) {
            drawShapes(*drawn, shaded, kBlack, {back, {step.x, 10.f, 23.4f, 20.f, kWhite, true}});
            if (direct) {
                EXPECT_EQ(drawn->getLastFrameStats().drawn, step.drawn) << "x " << step.x;
            }
            pixels.emplace_back();
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 100; ++x) pixels.back().push_back(drawn->readPixel(x, y));
        }
        for (size_t i = 0; i < std::size(steps); ++i) {
            std::unique_ptr<Renderer> fresh = Renderer::createOffscreen(100, 80);
            ASSERT_NE(fresh, nullptr);
            fresh->setDirectCopies(direct);
            drawShapes(*fresh, shaded, kBlack, {back, {steps[i].x, 10.f, 23.4f, 20.f, kWhite, true}});
            int differing = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 100; ++x)
                    if (!(pixels[i][size_t(y * 100 + x)] == fresh->readPixel(x, y))) ++differing;
            EXPECT_EQ(differing, 0) << "x " << steps[i].x;
        }
    }
    shaded->release();
}

TEST_F(OffscreenTest, ANewPictureInThePlaceOfADeadOneIsDrawn) {
    for (const Color4B& next : {kGreen, kBlue}) {
        Texture* before = solidTexture(kRed);
        renderer->beginFrame(kBlack);
        renderer->drawTexturedQuad(before, whole(before), Box(0, 0, 20, 20).c, kWhite);
        renderer->endFrame();
        before->release();
        eng::AutoreleasePool::getInstance().clear();
        // The new texture may well get the dead one's address.
        Texture* after = solidTexture(next);
        renderer->beginFrame(kBlack);
        renderer->drawTexturedQuad(after, whole(after), Box(0, 0, 20, 20).c, kWhite);
        renderer->endFrame();
        EXPECT_EQ(renderer->readPixel(10, 70), next);
        after->release();
    }
}

TEST_F(OffscreenTest, TrianglesUseIndicesAndBadIndicesDrawNothing) {
    const eng::Vertex square[4] = {
        {{10, 10}, {}, kBlue}, {{50, 10}, {}, kBlue}, {{50, 50}, {}, kBlue}, {{10, 50}, {}, kBlue}};
    // Only the lower-right half of the square.
    const int lowerRight[3] = {0, 1, 2};
    renderer->beginFrame(kBlack);
    renderer->drawTriangles(nullptr, square, 4, lowerRight, 3);
    renderer->endFrame();
    EXPECT_EQ(renderer->readPixel(45, 65), kBlue);
    EXPECT_EQ(renderer->readPixel(15, 35), kBlack);
    EXPECT_EQ(renderer->getLastFrameDrawCalls(), 1);

    testsupport::LogCapture quiet;
    const int bad[6] = {0, 1, 2, 0, 2, 4};
    renderer->beginFrame(kBlack);
    renderer->drawTriangles(nullptr, square, 4, bad, 6);
    renderer->endFrame();
    EXPECT_EQ(renderer->readPixel(45, 65), kBlack);
    EXPECT_EQ(renderer->getLastFrameDrawCalls(), 0);
}

TEST_F(OffscreenTest, TexturedTrianglesSampleTheirCoordinates) {
    Texture* quad = Texture::createFromFile(fixture("quad.png"));
    ASSERT_NE(quad, nullptr);
    // The top-left texel (red) stretched over a triangle, tinted to half brightness.
    const Color4B tint(128, 128, 128, 255);
    const eng::Vertex tri[3] = {
        {{0, 0}, {0.1f, 0.1f}, tint}, {{60, 0}, {0.4f, 0.1f}, tint}, {{0, 60}, {0.1f, 0.4f}, tint}};
    renderer->beginFrame(kBlack);
    renderer->drawTriangles(quad, tri, 3, nullptr, 0);
    renderer->endFrame();
    expectNear(renderer->readPixel(10, 70), Color4B(128, 0, 0, 255));
}

TEST(RendererScreenshot, HeadlessScreenshotIsExactlyTheFrame) {
    render_test::TempDir dir;
    auto renderer = Renderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    renderer->beginFrame(kBlack);
    renderer->drawSolidQuad(Box(0, 0, 10, 10).c, kRed);
    renderer->requestScreenshot((dir.path() / "requested.png").string());
    renderer->endFrame();
    ASSERT_TRUE(renderer->saveScreenshot((dir.path() / "saved.png").string()));

    for (const char* name : {"requested.png", "saved.png"}) {
        SCOPED_TRACE(name);
        SDL_Surface* loaded = IMG_Load((dir.path() / name).string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->w, 720);
        EXPECT_EQ(png->h, 1280);
        auto at = [png](int x, int y) {
            const auto* p = static_cast<const Uint8*>(png->pixels) + y * png->pitch + x * 4;
            return Color4B(p[0], p[1], p[2], p[3]);
        };
        EXPECT_EQ(at(5, 1275), kRed);
        EXPECT_EQ(at(5, 5), kBlack);
        SDL_FreeSurface(png);
    }
    EXPECT_FALSE(renderer->saveScreenshot((dir.path() / "missing-folder" / "x.png").string()));
}

// A GPU window's back buffer is gone once shown, so it keeps a frame only when asked beforehand; a
// window surface's picture is kept in memory all along.
TEST_P(RendererWindow, WindowFrameIsCapturedOnlyWhenRequested) {
    render_test::TempDir dir;
    auto renderer = open(64, 48);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    EXPECT_EQ(renderer->getFrameSize(), eng::Size(64.f, 48.f));

    renderer->beginFrame(kBlack);
    renderer->drawSolidQuad(Box(0, 0, 16, 16).c, kGreen);
    renderer->endFrame();
    {
        testsupport::LogCapture quiet;
        EXPECT_EQ(renderer->saveScreenshot((dir.path() / "none.png").string()),
                  renderer->drawsIntoWindowSurface());
    }

    const std::string path = (dir.path() / "window.png").string();
    renderer->requestScreenshot(path);
    renderer->beginFrame(kBlack);
    renderer->drawSolidQuad(Box(0, 0, 16, 16).c, kGreen);
    renderer->endFrame();
    EXPECT_EQ(renderer->readPixel(8, 40), kGreen);
    EXPECT_EQ(renderer->readPixel(40, 8), kBlack);
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 64);
    EXPECT_EQ(png->h, 48);
    SDL_FreeSurface(png);
    EXPECT_TRUE(renderer->saveScreenshot((dir.path() / "again.png").string()));
}

// The window surface is sent the picture fitted between bars when the window has another shape, and
// only what changed when it shows the picture at its own size.
TEST(RendererWindowSurface, ShowsThePictureFittedAndThenOnlyWhatChanged) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    eng::WindowPlacement placement;
    placement.width = 200;
    placement.height = 100;
    auto renderer = Renderer::createWindow("render test", eng::Size(100.f, 100.f), placement);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_TRUE(renderer->drawsIntoWindowSurface());
    auto* window = static_cast<SDL_Window*>(renderer->getNativeWindow());
    const auto shown = [window](int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        Uint8 r = 0, g = 0, b = 0;
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        Uint32 pixel = 0;
        std::memcpy(&pixel, p, size_t(s->format->BytesPerPixel));
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return Color4B(r, g, b, 255);
    };
    const auto frame = [&renderer](float x) {
        renderer->beginFrame(kBlue);
        renderer->drawSolidQuad(Box(0, 0, 100, 100).c, kWhite);
        renderer->drawSolidQuad(Box(x, 40, 10, 10).c, kRed);
        renderer->endFrame();
    };
    frame(10);
    // The 100 x 100 picture in the middle of the 200 x 100 window, blue bars at both sides.
    EXPECT_EQ(renderer->getOutputSize(), eng::Size(200.f, 100.f));
    EXPECT_EQ(shown(20, 50), kBlue);
    EXPECT_EQ(shown(55, 45), kWhite);
    EXPECT_EQ(shown(65, 55), kRed);
    EXPECT_EQ(shown(180, 50), kBlue);

    SDL_SetWindowSize(window, 100, 100);
    SDL_PumpEvents();
    renderer->invalidate();
    frame(10);
    EXPECT_EQ(shown(15, 55), kRed);
    frame(30);
    EXPECT_LT(renderer->getLastFrameStats().pixelsRedrawn, 10000.0);
    EXPECT_EQ(shown(15, 55), kWhite);
    EXPECT_EQ(shown(35, 55), kRed);
    // Each changed rectangle goes into the surface as it is redrawn: the surface is the frame, every
    // pixel, after a few more moves.
    for (const float x : {33.f, 70.f, 71.5f}) {
        frame(x);
        int differing = 0;
        for (int y = 0; y < 100; ++y)
            for (int px = 0; px < 100; ++px) {
                const Color4B f = renderer->readPixel(px, y);
                differing += !(shown(px, y) == Color4B(f.r, f.g, f.b, 255));
            }
        EXPECT_EQ(differing, 0) << "after the move to " << x;
    }
    eng::AutoreleasePool::getInstance().clear();
}

// In a window of another size the changed rectangles are sent scaled to where they show: the window
// then shows what sending the whole picture shows.
TEST(RendererWindowSurface, ChangesSentScaledMatchTheWholePictureSentScaled) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    eng::WindowPlacement placement;
    placement.width = 300;
    placement.height = 150;
    auto renderer = Renderer::createWindow("render test", eng::Size(100.f, 100.f), placement);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_TRUE(renderer->drawsIntoWindowSurface());
    auto* window = static_cast<SDL_Window*>(renderer->getNativeWindow());
    const auto windowPixels = [window]() {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        std::vector<Uint32> pixels;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint32 pixel = 0;
                std::memcpy(&pixel,
                            static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                                x * s->format->BytesPerPixel,
                            size_t(s->format->BytesPerPixel));
                pixels.push_back(pixel);
            }
        return pixels;
    };
    Texture* shaded = shadedTexture();
    const Shape back{0, 0, 100, 100, kWhite, true};
    drawShapes(*renderer, shaded, kBlue, {back, {10, 10, 12, 12, kRed}, {60, 70, 9, 9, kGreen}});
    drawShapes(*renderer, shaded, kBlue, {back, {13, 11, 12, 12, kRed}, {61, 68, 9, 9, kGreen}});
    EXPECT_LT(renderer->getLastFrameStats().pixelsRedrawn, 10000.0);
    const std::vector<Uint32> inPart = windowPixels();
    renderer->invalidate();
    drawShapes(*renderer, shaded, kBlue, {back, {13, 11, 12, 12, kRed}, {61, 68, 9, 9, kGreen}});
    EXPECT_EQ(renderer->getLastFrameStats().pixelsRedrawn, 10000.0);
    const std::vector<Uint32> whole = windowPixels();
    ASSERT_EQ(inPart.size(), whole.size());
    int differing = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        if (inPart[i] != whole[i]) ++differing;
    EXPECT_EQ(differing, 0);
    shaded->release();
    eng::AutoreleasePool::getInstance().clear();
}

// GPU copies against renderer lifetimes: ASan reports any copy freed twice or used after its renderer.
class TextureLifetime : public render_test::PoolTest {};

TEST_F(TextureLifetime, TextureOutlivesItsRenderer) {
    Texture* red = solidTexture(kRed);
    {
        auto renderer = Renderer::createOffscreen(32, 32);
        renderer->beginFrame(kBlack);
        renderer->drawTexturedQuad(red, whole(red), Box(0, 0, 32, 32).c, kWhite);
        renderer->endFrame();
        EXPECT_NE(red->gpuHandle(), nullptr);
        EXPECT_EQ(red->gpuOwner(), renderer.get());
    }
    EXPECT_EQ(red->gpuHandle(), nullptr);
    EXPECT_EQ(red->gpuOwner(), nullptr);

    // A later renderer uploads it afresh.
    auto next = Renderer::createOffscreen(32, 32);
    next->beginFrame(kBlack);
    next->drawTexturedQuad(red, whole(red), Box(0, 0, 32, 32).c, kWhite);
    next->endFrame();
    EXPECT_EQ(next->readPixel(16, 16), kRed);
    red->release();
}

TEST_F(TextureLifetime, TextureDiesBeforeItsRendererEvenMidFrame) {
    auto renderer = Renderer::createOffscreen(32, 32);
    Texture* green = solidTexture(kGreen);
    renderer->beginFrame(kBlack);
    renderer->drawTexturedQuad(green, whole(green), Box(0, 0, 32, 32).c, kWhite);
    green->release();
    eng::AutoreleasePool::getInstance().clear(); // dies with its quad still waiting in the batch
    renderer->endFrame();
    EXPECT_EQ(renderer->readPixel(16, 16), kGreen);

    renderer->beginFrame(kBlack);
    renderer->drawSolidQuad(Box(0, 0, 8, 8).c, kBlue);
    renderer->endFrame();
    EXPECT_EQ(renderer->readPixel(4, 28), kBlue);
}

TEST_F(TextureLifetime, SecondRendererMakesItsOwnCopy) {
    Texture* blue = solidTexture(kBlue);
    auto first = Renderer::createOffscreen(16, 16);
    auto second = Renderer::createOffscreen(16, 16);
    for (int round = 0; round < 2; ++round) {
        for (Renderer* r : {first.get(), second.get()}) {
            r->beginFrame(kBlack);
            r->drawTexturedQuad(blue, whole(blue), Box(0, 0, 16, 16).c, kWhite);
            r->endFrame();
            EXPECT_EQ(r->readPixel(8, 8), kBlue);
            EXPECT_EQ(blue->gpuOwner(), r);
        }
    }
    second.reset();
    EXPECT_EQ(blue->gpuHandle(), nullptr);
    first.reset();
    blue->release();
}

} // namespace
