// Frames of 500 sprites drawn into the 720 x 1280 off-screen frame, the size of a busy board.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/Ref.h"
#include "render/Renderer.h"
#include "render/Texture.h"

namespace {

constexpr int kSprites = 500;
constexpr int kSpriteSide = 64; // a bubble is drawn at about this size

// A retained texture of one colour with a soft round edge, like a bubble picture.
eng::Texture* makeBubbleTexture(unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba(size_t(kSpriteSide) * kSpriteSide * 4);
    const float centre = kSpriteSide * 0.5f;
    for (int y = 0; y < kSpriteSide; ++y) {
        for (int x = 0; x < kSpriteSide; ++x) {
            const float d = eng::Vec2(x + 0.5f - centre, y + 0.5f - centre).length() / centre;
            unsigned char* p = &rgba[(size_t(y) * kSpriteSide + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = d >= 1.f ? 0 : (d > 0.9f ? (unsigned char)((1.f - d) * 2550.f) : 255);
        }
    }
    eng::Texture* texture = eng::Texture::createFromPixels(kSpriteSide, kSpriteSide, rgba.data());
    texture->retain();
    return texture;
}

// Draws one frame of sprites on a grid, taking textures in turn from `textures` every `run` sprites,
// each at `opacity` (0..255).
void drawFrame(eng::Renderer& renderer, const std::vector<eng::Texture*>& textures, int run, int opacity) {
    const eng::Color4B tint(255, 255, 255, (unsigned char)opacity);
    renderer.beginFrame(eng::Color4B(20, 20, 40, 255));
    const eng::Rect texRect(0.f, 0.f, float(kSpriteSide), float(kSpriteSide));
    for (int i = 0; i < kSprites; ++i) {
        const float x = float((i % 11) * 64 + (i / 11 % 2) * 32);
        const float y = float(1280 - 64 - (i / 11) * 28 % 1216);
        const eng::Vec2 corners[4] = {{x, y}, {x + 64.f, y}, {x + 64.f, y + 64.f}, {x, y + 64.f}};
        eng::Texture* texture = textures[size_t(i / run) % textures.size()];
        renderer.drawTexturedQuad(texture, texRect, corners, tint);
    }
    renderer.endFrame();
}

// range(0): how many sprites in a row share a texture (1: the texture changes every sprite);
// range(1): their opacity. Most sprites are drawn opaque and untinted; fading ones take SDL's slow path.
void BM_Draw500Sprites(benchmark::State& state) {
    auto renderer = eng::Renderer::createOffscreen(720, 1280);
    std::vector<eng::Texture*> textures = {makeBubbleTexture(230, 60, 60), makeBubbleTexture(60, 200, 80),
                                           makeBubbleTexture(70, 110, 230), makeBubbleTexture(240, 210, 60)};
    eng::AutoreleasePool::getInstance().clear();
    const int run = int(state.range(0));
    const int opacity = int(state.range(1));
    for (auto _ : state) drawFrame(*renderer, textures, run, opacity);
    state.counters["draw_calls"] = renderer->getLastFrameDrawCalls();
    state.SetItemsProcessed(state.iterations() * kSprites);
    renderer.reset();
    for (eng::Texture* texture : textures) texture->release();
}
BENCHMARK(BM_Draw500Sprites)
    ->Args({kSprites, 255})
    ->Args({25, 255})
    ->Args({1, 255})
    ->Args({kSprites, 230})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
