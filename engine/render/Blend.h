// Pixel loops for the software renderer's frame: a picture laid over the frame and the frame copied into
// a window's surface, each the same to the bit as SDL's own blitters for those formats, only faster.
#pragma once

#include <cstdint>

namespace eng::blend {

/// A block of 32-bit pixels: `w` x `h`, rows `pitch` bytes apart.
struct Block {
    uint8_t* pixels = nullptr;
    int pitch = 0;
};

/// Lays `w` x `h` pixels of `src` (RGBA bytes, straight alpha) over `dst` (RGBA bytes) with SDL's blend
/// (SDL_BLENDMODE_BLEND) and the picture's colour multiplied by (`r`, `g`, `b`) and its opacity by `a`,
/// exactly as SDL 2's software blit of an RGBA32 surface onto an RGBA32 surface does it.
void blendOver(const Block& src, const Block& dst, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

/// The same, one pixel at a time (the vector loops' reference; used where there are no SSE2 registers).
void blendOverScalar(const Block& src, const Block& dst, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t a);

/// With false, blendOver and copyToXrgb keep to their four-pixel loops where the processor has
/// eight-pixel ones (AVX2, used by default): tests check both.
void setWideLoops(bool enabled);

/// Copies `w` x `h` RGBA pixels into a surface of 32-bit XRGB pixels: SDL_PIXELFORMAT_RGB888 when
/// `padZero` (the unused top byte 0: SDL's blit keeps the destination's, which is 0 in a window surface
/// SDL filled or cleared), SDL_PIXELFORMAT_ARGB8888 otherwise (alpha in the top byte).
void copyToXrgb(const Block& src, const Block& dst, int w, int h, bool padZero);

/// True when every one of the `w` x `h` pixels is opaque.
bool isOpaque(const Block& src, int w, int h);

/// True when blendOver gives exactly what this machine's SDL gives: checked once against SDL's own blit
/// over a table of pixels (tints and opacities included). The renderer lays pictures itself only then.
bool matchesSdl();

} // namespace eng::blend
