// The software renderer lays SDL's upright copies over its frame itself: the pixel loops give exactly
// SDL's blit, and frames drawn that way equal the same frames handed to SDL whole, pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/Blend.h"
#include "render/Renderer.h"
#include "render/Texture.h"

using eng::Color4B;
using eng::Rect;
using eng::Renderer;
using eng::Texture;
using eng::Vec2;
namespace blend = eng::blend;

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface makeSurface(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

blend::Block blockOf(SDL_Surface* s, int x = 0, int y = 0) {
    return blend::Block{static_cast<uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch + 4 * x, s->pitch};
}

uint32_t nextRandom(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

// Pixels of every alpha (each row one alpha in its first columns, then random ones) over random frames.
void fillPictureAndFrame(SDL_Surface* picture, SDL_Surface* frame, uint32_t seed) {
    for (int y = 0; y < picture->h; ++y) {
        auto* p = static_cast<uint32_t*>(picture->pixels) + ptrdiff_t(y) * picture->pitch / 4;
        auto* f = static_cast<uint32_t*>(frame->pixels) + ptrdiff_t(y) * frame->pitch / 4;
        for (int x = 0; x < picture->w; ++x) {
            const uint32_t alpha = x < 9 ? uint32_t(y % 256) : nextRandom(seed) >> 24;
            p[x] = (nextRandom(seed) & 0x00FFFFFFu) | (alpha << 24);
            f[x] = nextRandom(seed);
        }
    }
}

TEST(BlendLoops, LayPicturesExactlyAsSdlsBlitForEveryTint) {
    struct Tint {
        uint8_t r, g, b, a;
    };
    const Tint tints[] = {{255, 255, 255, 255}, {255, 255, 255, 0}, {255, 255, 255, 1}, {255, 255, 255, 128},
                          {128, 255, 255, 255}, {0, 0, 0, 255},     {250, 17, 99, 254}, {1, 2, 3, 4}};
    // An odd width, so the eight- and four-pixel steps and the pixels left over all run; with the wide
    // loops and without (where the processor has none, both are the four-pixel loops).
    constexpr int kW = 47, kH = 512;
    for (const bool wide : {true, false})
        for (const Tint& t : tints) {
            SCOPED_TRACE(testing::Message()
                         << (wide ? "wide loops, " : "four-pixel loops, ") << "tint " << int(t.r) << ","
                         << int(t.g) << "," << int(t.b) << "," << int(t.a));
            blend::setWideLoops(wide);
            Surface picture = makeSurface(kW, kH), theirs = makeSurface(kW, kH);
            ASSERT_TRUE(picture && theirs);
            fillPictureAndFrame(picture.get(), theirs.get(), uint32_t(t.r) * 7919u + t.a);
            Surface ours = makeSurface(kW, kH), scalar = makeSurface(kW, kH);
            std::memcpy(ours->pixels, theirs->pixels, size_t(theirs->pitch) * kH);
            std::memcpy(scalar->pixels, theirs->pixels, size_t(theirs->pitch) * kH);

            SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(picture.get(), t.r, t.g, t.b);
            SDL_SetSurfaceAlphaMod(picture.get(), t.a);
            ASSERT_EQ(SDL_BlitSurface(picture.get(), nullptr, theirs.get(), nullptr), 0);
            blend::blendOver(blockOf(picture.get()), blockOf(ours.get()), kW, kH, t.r, t.g, t.b, t.a);
            blend::blendOverScalar(blockOf(picture.get()), blockOf(scalar.get()), kW, kH, t.r, t.g, t.b, t.a);

            int differing = 0, differingScalar = 0;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const uint32_t want = static_cast<uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x];
                    differing += static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] != want;
                    differingScalar +=
                        static_cast<uint32_t*>(scalar->pixels)[y * scalar->pitch / 4 + x] != want;
                }
            }
            EXPECT_EQ(differing, 0);
            EXPECT_EQ(differingScalar, 0);
        }
    blend::setWideLoops(true);
    // The renderer's own check, which decides whether it lays copies itself, agrees.
    EXPECT_TRUE(blend::matchesSdl());
}

TEST(BlendLoops, TheFrameGoesIntoAWindowSurfaceAsSdlConvertsIt) {
    constexpr int kW = 300, kH = 9;
    // A part a bubble wide, and one whose rows are long enough to be written past the cache (from an
    // odd place, so the rows start off the 32-byte boundary).
    const SDL_Rect parts[] = {{3, 2, 17, 6}, {1, 3, 297, 4}};
    for (const bool wide : {true, false})
        for (const SDL_Rect& part : parts)
            for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
                SCOPED_TRACE(testing::Message() << (wide ? "wide loops, " : "four-pixel loops, ") << part.w
                                                << " wide, " << SDL_GetPixelFormatName(format));
                blend::setWideLoops(wide);
                Surface frame = makeSurface(kW, kH), unused = makeSurface(kW, kH);
                fillPictureAndFrame(frame.get(), unused.get(), 99);
                Surface theirs = makeSurface(kW, kH, format), ours = makeSurface(kW, kH, format);
                // A window surface as SDL makes and fills it: the unused byte of XRGB is 0.
                SDL_FillRect(theirs.get(), nullptr, 0);
                SDL_FillRect(ours.get(), nullptr, 0x12345678u);
                SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
                SDL_Rect from = part, to = part;
                ASSERT_EQ(SDL_BlitSurface(frame.get(), &from, theirs.get(), &to), 0);
                blend::copyToXrgb(blockOf(frame.get(), part.x, part.y), blockOf(ours.get(), part.x, part.y),
                                  part.w, part.h, format == SDL_PIXELFORMAT_RGB888);
                int differing = 0;
                for (int y = part.y; y < part.y + part.h; ++y)
                    for (int x = part.x; x < part.x + part.w; ++x)
                        differing += static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] !=
                                     static_cast<uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x];
                EXPECT_EQ(differing, 0);
                // Outside the part nothing is written.
                EXPECT_EQ(static_cast<uint32_t*>(ours->pixels)[0], 0x12345678u);
                EXPECT_EQ(static_cast<uint32_t*>(ours->pixels)[(part.y + part.h) * ours->pitch / 4 - 1],
                          0x12345678u);
            }
    blend::setWideLoops(true);
}

TEST(BlendLoops, EachRowsLongestOpaqueRunIsFound) {
    // One row each: its alphas, and the run expected.
    struct Row {
        const char* name;
        std::vector<uint8_t> alpha;
        blend::Run run;
    };
    const Row rows[] = {
        {"nothing opaque", {0, 128, 254, 0}, {0, 0}},
        {"all opaque", {255, 255, 255, 255}, {0, 4}},
        {"the second run longer", {255, 254, 255, 255, 255, 0}, {2, 5}},
        {"two runs as long: the first", {0, 255, 255, 9, 255, 255}, {1, 3}},
        {"a run up to the row's end", {7, 200, 255, 255, 255, 255}, {2, 6}},
        {"a lone opaque pixel", {254, 255, 254}, {1, 2}},
    };
    constexpr int kW = 6;
    Surface picture = makeSurface(kW, int(std::size(rows)));
    ASSERT_TRUE(picture);
    SDL_FillRect(picture.get(), nullptr, 0);
    for (size_t y = 0; y < std::size(rows); ++y)
        for (size_t x = 0; x < rows[y].alpha.size(); ++x)
            static_cast<uint8_t*>(picture->pixels)[y * size_t(picture->pitch) + 4 * x + 3] = rows[y].alpha[x];
    // Pixels past a row's width (here, past the alphas given) are not looked at: each row is cut to
    // its own width.
    for (size_t y = 0; y < std::size(rows); ++y) {
        SCOPED_TRACE(rows[y].name);
        const blend::Block row{static_cast<uint8_t*>(picture->pixels) + y * size_t(picture->pitch),
                               picture->pitch};
        const std::vector<blend::Run> found = blend::opaqueRuns(row, int(rows[y].alpha.size()), 1);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].begin, rows[y].run.begin);
        EXPECT_EQ(found[0].end, rows[y].run.end);
    }
}

// One picture of a test frame, in design units (origin bottom left), from the atlas or the backdrop.
struct Piece {
    float x, y, w, h;
    Color4B tint;
    bool backdrop = false;
    Rect part = Rect(0.f, 0.f, 16.f, 16.f); // of the atlas
};

// A 32 x 32 atlas whose every pixel differs: its left quarter clear, its right quarter opaque, between
// them every alpha; and an opaque 100 x 80 backdrop.
Texture* atlasTexture() {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            rgba.insert(rgba.end(), {(unsigned char)(x * 8), (unsigned char)(y * 8), (unsigned char)(x * y),
                                     (unsigned char)(x < 8     ? 0
                                                     : x >= 24 ? 255
                                                               : (x - 8) * 16 + y % 16)});
    Texture* t = Texture::createFromPixels(32, 32, rgba.data());
    t->retain();
    return t;
}

Texture* backdropTexture() {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            rgba.insert(rgba.end(), {(unsigned char)(x * 2), (unsigned char)(y * 3), 77, 255});
    Texture* t = Texture::createFromPixels(100, 80, rgba.data());
    t->retain();
    return t;
}

void drawPieces(Renderer& r, Texture* atlas, Texture* backdrop, const Color4B& clear,
                const std::vector<Piece>& pieces) {
    r.beginFrame(clear);
    for (const Piece& p : pieces) {
        const Vec2 corners[4] = {{p.x, p.y}, {p.x + p.w, p.y}, {p.x + p.w, p.y + p.h}, {p.x, p.y + p.h}};
        if (p.backdrop)
            r.drawTexturedQuad(backdrop, Rect(0.f, 0.f, 100.f, 80.f), corners, p.tint);
        else
            r.drawTexturedQuad(atlas, p.part, corners, p.tint);
    }
    r.endFrame();
}

struct CopyCase {
    const char* name;
    Color4B clear;
    std::vector<Piece> before; // drawn first, so `after` is redrawn in part over it
    std::vector<Piece> after;
};

class DirectCopies : public render_test::PoolTest {};

TEST_F(DirectCopies, FramesEqualTheSameFramesHandedToSdlWhole) {
    const Color4B white(255, 255, 255, 255), half(255, 255, 255, 128), tinted(200, 120, 255, 255),
        faded(90, 255, 30, 77), clear(20, 30, 40, 255), seeThrough(0, 0, 0, 0);
    const Piece backdrop{0, 0, 100, 80, white, true};
    const Rect corner(16.f, 16.f, 16.f, 16.f), strip(4.f, 0.f, 24.f, 8.f);
    std::vector<Piece> board = {backdrop}, boardTinted = {backdrop};
    for (int i = 0; i < 15; ++i) {
        // Overlapping pictures drawn larger than they are, like a board of bubbles.
        const Piece bubble{float(i % 5) * 19.f + 2.f, float(i / 5) * 21.f + 6.f, 23, 23, white};
        board.push_back(bubble);
        boardTinted.push_back(bubble);
        if (i % 2 == 0) boardTinted.back().tint = faded;
    }
    const CopyCase cases[] = {
        {"at their own size, every tint",
         clear,
         {{10, 10, 16, 16, white}},
         {{10, 10, 16, 16, white},
          {30, 12, 16, 16, half},
          {50, 14, 16, 16, tinted},
          {70, 16, 16, 16, faded}}},
        {"drawn larger and smaller",
         clear,
         {},
         {{5, 5, 40, 37, white}, {50, 10, 9, 11, half}, {60, 40, 31, 17, faded}}},
        {"part of the atlas, at fractions of a pixel",
         clear,
         {{10.5f, 10.25f, 16, 16, white, false, corner}},
         {{11.75f, 10.5f, 16, 16, white, false, corner},
          {40.2f, 30.9f, 24, 8, tinted, false, strip},
          {60.5f, 5.5f, 48, 16, half, false, strip}}},
        {"cut by each edge of the frame",
         clear,
         {{-5, 30, 16, 16, white}},
         {{-7, 30, 16, 16, white},
          {90, 20, 16, 16, half},
          {40, -9, 16, 16, faded},
          {60, 70, 30, 25, tinted}}},
        {"over a transparent clear",
         seeThrough,
         {{20, 20, 16, 16, half}},
         {{22, 21, 16, 16, half}, {40, 30, 20, 20, faded}}},
        {"an opaque backdrop under overlapping pictures that change tint", clear, board, boardTinted},
        {"a backdrop fading over the clear",
         clear,
         {{0, 0, 100, 80, white, true}},
         {{0, 0, 100, 80, Color4B(255, 255, 255, 200), true}, {30, 30, 16, 16, white}}},
        {"an opaque backdrop drawn larger, cut by the frame, under a picture",
         clear,
         {{-10, -5, 130, 95, white, true}},
         {{-12, -5, 130, 95, white, true}, {30, 30, 16, 16, half}}},
        {"a backdrop covering part of the frame",
         clear,
         {{0, 0, 60, 50, white, true}},
         {{5, 3, 60, 50, white, true}}},
    };
    Texture* atlas = atlasTexture();
    Texture* backdropPicture = backdropTexture();
    std::unique_ptr<Renderer> direct = Renderer::createOffscreen(100, 80);
    ASSERT_NE(direct, nullptr);
    int inPart = 0;
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn by the renderer over the frame before (in part when little changed), and drawn whole by
        // one that hands every shape to SDL.
        drawPieces(*direct, atlas, backdropPicture, c.clear, c.before);
        drawPieces(*direct, atlas, backdropPicture, c.clear, c.after);
        std::unique_ptr<Renderer> throughSdl = Renderer::createOffscreen(100, 80);
        ASSERT_NE(throughSdl, nullptr);
        throughSdl->setDirectCopies(false);
        throughSdl->setPartialRedraw(false);
        drawPieces(*throughSdl, atlas, backdropPicture, c.clear, c.after);
        // The whole frame laid directly equals it too.
        std::unique_ptr<Renderer> wholeDirect = Renderer::createOffscreen(100, 80);
        ASSERT_NE(wholeDirect, nullptr);
        drawPieces(*wholeDirect, atlas, backdropPicture, c.clear, c.after);
        int differing = 0, differingWhole = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) {
                differing += !(direct->readPixel(x, y) == throughSdl->readPixel(x, y));
                differingWhole += !(wholeDirect->readPixel(x, y) == throughSdl->readPixel(x, y));
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(differingWhole, 0);
        if (direct->getLastFrameStats().pixelsRedrawn < 8000.0) ++inPart;
    }
    EXPECT_GE(inPart, 4);
    atlas->release();
    backdropPicture->release();
}

// A frame of 240 x 200 pixels, large enough that the backdrop under the pictures skips the pixels that
// opaque pictures drawn later cover (a copy of at least 128 x 128 pixels does).
struct Layer {
    Texture* texture;
    Rect part;
    float x, y, w, h;
    Color4B tint;
    float turn = 0.f; // degrees about the centre; turned quads go through SDL's rasteriser
};

void drawLayers(Renderer& r, const Color4B& clear, const std::vector<Layer>& layers) {
    r.beginFrame(clear);
    for (const Layer& l : layers) {
        const float cx = l.x + l.w / 2, cy = l.y + l.h / 2;
        const float c = std::cos(l.turn * 3.14159265f / 180.f), s = std::sin(l.turn * 3.14159265f / 180.f);
        const Vec2 offsets[4] = {
            {-l.w / 2, -l.h / 2}, {l.w / 2, -l.h / 2}, {l.w / 2, l.h / 2}, {-l.w / 2, l.h / 2}};
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = l.turn == 0.f ? Vec2(cx + offsets[i].x, cy + offsets[i].y)
                                       : Vec2(cx + offsets[i].x * c - offsets[i].y * s,
                                              cy + offsets[i].x * s + offsets[i].y * c);
        r.drawTexturedQuad(l.texture, l.part, corners, l.tint);
    }
    r.endFrame();
}

// An opaque 200 x 160 picture whose every pixel differs from its neighbours.
Texture* wallTexture() {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            rgba.insert(rgba.end(),
                        {(unsigned char)(x * 5 + y), (unsigned char)(y * 3), (unsigned char)(x ^ y), 255});
    Texture* t = Texture::createFromPixels(200, 160, rgba.data());
    t->retain();
    return t;
}

// A 20 x 20 picture with two opaque runs in each row, the longer one on the right, and every other
// alpha between and around them.
Texture* ringTexture() {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool opaque = (x >= 2 && x < 6) || (x >= 9 + y % 3 && x < 18);
            rgba.insert(rgba.end(), {(unsigned char)(x * 12), (unsigned char)(y * 12), 200,
                                     (unsigned char)(opaque ? 255 : (x * 37 + y * 11) % 255)});
        }
    Texture* t = Texture::createFromPixels(20, 20, rgba.data());
    t->retain();
    return t;
}

TEST_F(DirectCopies, PixelsCoveredByLaterOpaquePicturesComeOutAsSdlDrawsThem) {
    Texture* atlas = atlasTexture();
    Texture* wall = wallTexture();
    Texture* ring = ringTexture();
    Texture* backdrop = backdropTexture();
    const Color4B white(255, 255, 255, 255), tinted(200, 120, 255, 255), half(255, 255, 255, 128),
        clear(20, 30, 40, 255);
    const Rect all(0.f, 0.f, 32.f, 32.f), corner(16.f, 16.f, 16.f, 16.f), wallAll(0.f, 0.f, 200.f, 160.f),
        ringAll(0.f, 0.f, 20.f, 20.f), backdropAll(0.f, 0.f, 100.f, 80.f);
    // Pictures over the big ones: at their own size, scaled, tinted, half transparent (which covers
    // nothing), overlapping each other, cut by the frame's edges, and a turned one between them.
    std::vector<Layer> over;
    for (int i = 0; i < 12; ++i) {
        const float x = float(i % 4) * 55.f - 6.f, y = float(i / 4) * 62.f + float(i % 3) * 7.f - 5.f;
        const Color4B tint = i % 5 == 1 ? tinted : i % 5 == 3 ? half : white;
        if (i % 3 == 0)
            over.push_back({atlas, all, x, y, 32, 32, tint});
        else if (i % 3 == 1)
            over.push_back({ring, ringAll, x + 0.5f, y + 0.25f, 47, 43, tint});
        else
            over.push_back({atlas, corner, x, y, 16, 16, tint});
        if (i == 5) over.push_back({ring, ringAll, x + 20, y, 30, 30, white, 30.f});
        // A neighbour laid over the last one's right half.
        if (i == 7) over.push_back({ring, ringAll, x + 12, y + 3, 20, 20, white});
    }
    // The big pictures under them: opaque at its own size, opaque scaled past the frame's edge, tinted,
    // half transparent; a picture under the big one, which must stay hidden, first.
    const std::vector<Layer> unders[] = {
        {{wall, wallAll, 20, 20, 200, 160, white}},
        {{atlas, all, 100, 60, 32, 32, white}, {backdrop, backdropAll, -10, -8, 260, 215, white}},
        {{wall, wallAll, 20, 20, 200, 160, tinted}},
        {{wall, wallAll, 10, 30, 200, 160, half}, {ring, ringAll, 0, 0, 240, 200, white}},
    };
    struct Move {
        const char* name;
        float dx, dy;
    };
    const Move moves[] = {{"moved by a pixel", 1.f, 0.f}, {"moved by parts of a pixel", 0.5f, 1.75f}};
    std::unique_ptr<Renderer> inPart = Renderer::createOffscreen(240, 200);
    ASSERT_NE(inPart, nullptr);
    for (size_t u = 0; u < std::size(unders); ++u) {
        for (const Move& move : moves) {
            SCOPED_TRACE(testing::Message() << "under " << u << ", " << move.name);
            std::vector<Layer> before = unders[u], after = unders[u];
            before.insert(before.end(), over.begin(), over.end());
            after.insert(after.end(), over.begin(), over.end());
            // Some of the pictures move, so the frame after is redrawn in part over the one before.
            for (size_t k = unders[u].size(); k < after.size(); k += 3) {
                after[k].x += move.dx;
                after[k].y += move.dy;
            }
            drawLayers(*inPart, clear, before);
            drawLayers(*inPart, clear, after);
            std::unique_ptr<Renderer> whole = Renderer::createOffscreen(240, 200);
            std::unique_ptr<Renderer> throughSdl = Renderer::createOffscreen(240, 200);
            ASSERT_TRUE(whole && throughSdl);
            throughSdl->setDirectCopies(false);
            throughSdl->setPartialRedraw(false);
            drawLayers(*whole, clear, after);
            drawLayers(*throughSdl, clear, after);
            int differingInPart = 0, differingWhole = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 240; ++x) {
                    differingInPart += !(inPart->readPixel(x, y) == throughSdl->readPixel(x, y));
                    differingWhole += !(whole->readPixel(x, y) == throughSdl->readPixel(x, y));
                }
            EXPECT_EQ(differingInPart, 0);
            EXPECT_EQ(differingWhole, 0);
            EXPECT_LT(inPart->getLastFrameStats().pixelsRedrawn, 240.0 * 200.0);
        }
    }
    atlas->release();
    wall->release();
    ring->release();
    backdrop->release();
}

} // namespace
