// The software renderer lays SDL's upright copies over its frame itself: the pixel loops give exactly
// SDL's blit, and frames drawn that way equal the same frames handed to SDL whole, pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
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

} // namespace
