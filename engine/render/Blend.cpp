// SDL 2 blends an RGBA32 picture over an RGBA32 frame one pixel at a time: without a tint through its
// per-pixel-alpha blitter (colour c = (s * a >> 8) + (d * (255 - a) >> 8), alpha (a * 255 >> 8) +
// (d * (255 - a) >> 8), a transparent pixel skipped and an opaque one copied), with a tint through its
// generic blitter (every product divided by 255 exactly). The loops here do the same sums four pixels at
// a time in SSE2 registers.
#include "render/Blend.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#include <xmmintrin.h>
#define SHOOTPOP_BLEND_SSE2 1
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
// Eight pixels at a time where the processor has AVX2, chosen when the program runs.
#include <immintrin.h>
#define SHOOTPOP_BLEND_AVX2 1
#endif
#endif

namespace eng::blend {

namespace {

// Whether blendOver may take the eight-pixel loops (setWideLoops).
bool wideLoops = true;

// Rows of at least this many pixels go into a window's surface past the cache (the eight-pixel loop).
constexpr int kStreamedRow = 256;

// x / 255 rounded down, exact for every product of two bytes.
inline uint32_t div255(uint32_t x) {
    const uint32_t t = x + 1;
    return ((t >> 8) + t) >> 8;
}

inline uint32_t plainPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        const uint32_t m = shift == 24 ? 255 : a;
        out |= (((sc * m) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out;
}

inline uint32_t tintedPixel(uint32_t s, uint32_t d, const uint32_t mod[4]) {
    const uint32_t sa = div255((s >> 24) * mod[3]);
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        const int shift = 8 * c;
        const uint32_t sc = div255(div255(((s >> shift) & 255) * mod[c]) * sa);
        out |= (sc + div255((255 - sa) * ((d >> shift) & 255))) << shift;
    }
    return out | ((sa + div255((255 - sa) * (d >> 24))) << 24);
}

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

#ifdef SHOOTPOP_BLEND_SSE2

// x / 255 rounded down in each 16-bit lane (x at most 255 * 255).
inline __m128i div255x8(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(1));
    return _mm_srli_epi16(_mm_add_epi16(_mm_srli_epi16(t, 8), t), 8);
}

// Asks for the `bytes` bytes at `p` to be brought into the cache.
inline void prefetchRow(const uint8_t* p, int bytes) {
    for (int offset = 0; offset < bytes; offset += 64)
        _mm_prefetch(reinterpret_cast<const char*>(p + offset), _MM_HINT_T0);
}

// Each pixel's alpha (the fourth 16-bit lane of each half) in all four of its lanes.
inline __m128i alphaLanes(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
}

// Two pixels (16-bit lanes) blended as SDL's per-pixel-alpha blitter does.
inline __m128i plainHalf(__m128i s, __m128i d) {
    const __m128i a = alphaLanes(s);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i m = _mm_or_si128(a, alphaLane);
    const __m128i inv = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, m), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, inv), 8));
}

// Two pixels (16-bit lanes) blended as SDL's generic blitter does with a tint `mod`.
inline __m128i tintedHalf(__m128i s, __m128i d, __m128i mod) {
    const __m128i s1 = div255x8(_mm_mullo_epi16(s, mod));
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i a = alphaLanes(s1);
    // The alpha lane keeps its alpha: a * 255 / 255 is a.
    const __m128i s2 = div255x8(_mm_mullo_epi16(s1, _mm_or_si128(a, alphaLane)));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s2, div255x8(_mm_mullo_epi16(d, inv)));
}

void blendRowPlain(const uint8_t* src, uint8_t* dst, int w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        const __m128i sa = _mm_and_si128(s, alphaMask);
        const __m128i clear = _mm_cmpeq_epi32(sa, zero);
        const __m128i opaque = _mm_cmpeq_epi32(sa, alphaMask);
        const int clearBits = _mm_movemask_epi8(clear), opaqueBits = _mm_movemask_epi8(opaque);
        if (clearBits == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + 4 * x);
        if (opaqueBits == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = plainHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = plainHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        const __m128i keep = _mm_or_si128(clear, opaque);
        const __m128i result = _mm_or_si128(_mm_andnot_si128(keep, mixed),
                                            _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)));
        _mm_storeu_si128(out, result);
    }
    for (; x < w; ++x) store(dst + 4 * x, plainPixel(load(src + 4 * x), load(dst + 4 * x)));
}

void blendRowTinted(const uint8_t* src, uint8_t* dst, int w, const uint32_t mod[4]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i modLanes = _mm_set_epi16(short(mod[3]), short(mod[2]), short(mod[1]), short(mod[0]),
                                           short(mod[3]), short(mod[2]), short(mod[1]), short(mod[0]));
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        // Wholly transparent pixels leave the frame as it is (d * 255 / 255).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero)) == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + 4 * x);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = tintedHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), modLanes);
        const __m128i hi = tintedHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), modLanes);
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
    for (; x < w; ++x) store(dst + 4 * x, tintedPixel(load(src + 4 * x), load(dst + 4 * x), mod));
}

#endif

#ifdef SHOOTPOP_BLEND_AVX2

// The same sums as the SSE2 loops, eight pixels at a time (AVX2 works each 128-bit half alike, so the
// unpacking and packing below keep every pixel in its place).
#define SHOOTPOP_AVX2 __attribute__((target("avx2")))

SHOOTPOP_AVX2 inline __m256i div255x16(__m256i x) {
    const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(1));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_srli_epi16(t, 8), t), 8);
}

SHOOTPOP_AVX2 inline __m256i alphaLanes8(__m256i x) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF);
}

SHOOTPOP_AVX2 inline __m256i plainHalf8(__m256i s, __m256i d) {
    const __m256i a = alphaLanes8(s);
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i m = _mm256_or_si256(a, alphaLane);
    const __m256i inv = _mm256_xor_si256(a, _mm256_set1_epi16(255));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, m), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, inv), 8));
}

SHOOTPOP_AVX2 inline __m256i tintedHalf8(__m256i s, __m256i d, __m256i mod) {
    const __m256i s1 = div255x16(_mm256_mullo_epi16(s, mod));
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i a = alphaLanes8(s1);
    const __m256i s2 = div255x16(_mm256_mullo_epi16(s1, _mm256_or_si256(a, alphaLane)));
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(s2, div255x16(_mm256_mullo_epi16(d, inv)));
}

SHOOTPOP_AVX2 void blendRowPlainAvx2(const uint8_t* src, uint8_t* dst, int w) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * x));
        const __m256i sa = _mm256_and_si256(s, alphaMask);
        const __m256i clear = _mm256_cmpeq_epi32(sa, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(sa, alphaMask);
        const unsigned clearBits = unsigned(_mm256_movemask_epi8(clear));
        const unsigned opaqueBits = unsigned(_mm256_movemask_epi8(opaque));
        if (clearBits == 0xFFFFFFFFu) continue;
        __m256i* out = reinterpret_cast<__m256i*>(dst + 4 * x);
        if (opaqueBits == 0xFFFFFFFFu) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i lo = plainHalf8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = plainHalf8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        const __m256i mixed = _mm256_packus_epi16(lo, hi);
        const __m256i keep = _mm256_or_si256(clear, opaque);
        const __m256i result =
            _mm256_or_si256(_mm256_andnot_si256(keep, mixed),
                            _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_and_si256(opaque, s)));
        _mm256_storeu_si256(out, result);
    }
    if (x < w) blendRowPlain(src + 4 * x, dst + 4 * x, w - x);
}

SHOOTPOP_AVX2 void blendRowTintedAvx2(const uint8_t* src, uint8_t* dst, int w, const uint32_t mod[4]) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const short m0 = short(mod[0]), m1 = short(mod[1]), m2 = short(mod[2]), m3 = short(mod[3]);
    const __m256i modLanes = _mm256_set_epi16(m3, m2, m1, m0, m3, m2, m1, m0, m3, m2, m1, m0, m3, m2, m1, m0);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * x));
        if (unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), zero))) ==
            0xFFFFFFFFu)
            continue;
        __m256i* out = reinterpret_cast<__m256i*>(dst + 4 * x);
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i lo =
            tintedHalf8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), modLanes);
        const __m256i hi =
            tintedHalf8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), modLanes);
        _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
    }
    if (x < w) blendRowTinted(src + 4 * x, dst + 4 * x, w - x, mod);
}

// One row of RGBA pixels into XRGB ones, eight at a time: one byte shuffle swaps R and B and keeps
// alpha in the top byte or puts 0 there. The window's surface is only sent to the display, not read
// back: a long row is written past the cache (from its first pixel on a 32-byte boundary), while the
// changed parts a bubble wide are stored plainly, as rows that short cost more written past the cache
// (measured here with a surface out of the cache: 75-pixel squares 0.45 ns a pixel stored plainly, 0.6
// to 0.9 through the four-pixel loop written past the cache; whole rows 0.12 written past, 0.22 stored
// plainly).
SHOOTPOP_AVX2 void copyRowToXrgbAvx2(const uint8_t* s, uint8_t* d, int w, bool padZero) {
    const char top = padZero ? char(-128) : 3; // -128: the shuffle writes 0
    const __m128i half = _mm_setr_epi8(2, 1, 0, top, 6, 5, 4, char(top + 4), 10, 9, 8, char(top + 8), 14, 13,
                                       12, char(top + 12));
    const __m256i order = _mm256_broadcastsi128_si256(half);
    const auto one = [padZero](uint32_t p) {
        return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF) | (padZero ? 0u : p & 0xFF000000u);
    };
    int x = 0;
    if (w >= kStreamedRow) {
        for (; x < w && (reinterpret_cast<uintptr_t>(d + 4 * x) & 31) != 0; ++x)
            store(d + 4 * x, one(load(s + 4 * x)));
        for (; x + 8 <= w; x += 8) {
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * x));
            _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 4 * x), _mm256_shuffle_epi8(p, order));
        }
    }
    for (; x + 8 <= w; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * x), _mm256_shuffle_epi8(p, order));
    }
    for (; x < w; ++x) store(d + 4 * x, one(load(s + 4 * x)));
}

// True where the processor has AVX2 (asked once).
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

void blendOverScalar(const Block& src, const Block& dst, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t a) {
    const bool tinted = (r & g & b) != 255 || a != 255;
    const uint32_t mod[4] = {r, g, b, a};
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.pixels + ptrdiff_t(y) * src.pitch;
        uint8_t* d = dst.pixels + ptrdiff_t(y) * dst.pitch;
        for (int x = 0; x < w; ++x) {
            const uint32_t sp = load(s + 4 * x), dp = load(d + 4 * x);
            store(d + 4 * x, tinted ? tintedPixel(sp, dp, mod) : plainPixel(sp, dp));
        }
    }
}

void blendOver(const Block& src, const Block& dst, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
#ifdef SHOOTPOP_BLEND_SSE2
    const bool tinted = (r & g & b) != 255 || a != 255;
    const uint32_t mod[4] = {r, g, b, a};
#ifdef SHOOTPOP_BLEND_AVX2
    const bool wide = wideLoops && hasAvx2();
#endif
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.pixels + ptrdiff_t(y) * src.pitch;
        uint8_t* d = dst.pixels + ptrdiff_t(y) * dst.pitch;
        // Rows lie a pitch apart in pictures larger than the cache: the next rows are asked for early.
        if (y + 2 < h) {
            prefetchRow(s + 2 * ptrdiff_t(src.pitch), 4 * w);
            prefetchRow(d + 2 * ptrdiff_t(dst.pitch), 4 * w);
        }
#ifdef SHOOTPOP_BLEND_AVX2
        if (wide) {
            if (tinted)
                blendRowTintedAvx2(s, d, w, mod);
            else
                blendRowPlainAvx2(s, d, w);
            continue;
        }
#endif
        if (tinted)
            blendRowTinted(s, d, w, mod);
        else
            blendRowPlain(s, d, w);
    }
#else
    blendOverScalar(src, dst, w, h, r, g, b, a);
#endif
}

void setWideLoops(bool enabled) {
    wideLoops = enabled;
}

void copyToXrgb(const Block& src, const Block& dst, int w, int h, bool padZero) {
#ifdef SHOOTPOP_BLEND_AVX2
    if (wideLoops && hasAvx2()) {
        for (int y = 0; y < h; ++y)
            copyRowToXrgbAvx2(src.pixels + ptrdiff_t(y) * src.pitch, dst.pixels + ptrdiff_t(y) * dst.pitch, w,
                              padZero);
        if (w >= kStreamedRow) _mm_sfence();
        return;
    }
#endif
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.pixels + ptrdiff_t(y) * src.pitch;
        uint8_t* d = dst.pixels + ptrdiff_t(y) * dst.pitch;
        int x = 0;
#ifdef SHOOTPOP_BLEND_SSE2
        // The window's surface is only sent to the display, not read back: it is written past the cache,
        // from the first pixel on a 16-byte boundary.
        for (; x < w && (reinterpret_cast<uintptr_t>(d + 4 * x) & 15) != 0; ++x) {
            const uint32_t p = load(s + 4 * x);
            store(d + 4 * x,
                  ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF) | (padZero ? 0u : p & 0xFF000000u));
        }
        const __m128i rb = _mm_set1_epi32(0x00FF00FF);
        const __m128i top = _mm_set1_epi32(int(0xFF000000u));
        const __m128i green = _mm_set1_epi32(0x0000FF00);
        for (; x + 4 <= w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
            __m128i* out = reinterpret_cast<__m128i*>(d + 4 * x);
            // R and B change places; G stays; the top byte is alpha or the destination's own.
            const __m128i swapped =
                _mm_and_si128(rb, _mm_or_si128(_mm_slli_epi32(p, 16), _mm_srli_epi32(p, 16)));
            const __m128i rgb = _mm_or_si128(swapped, _mm_and_si128(p, green));
            _mm_stream_si128(out, padZero ? rgb : _mm_or_si128(rgb, _mm_and_si128(p, top)));
        }
#endif
        for (; x < w; ++x) {
            const uint32_t p = load(s + 4 * x);
            const uint32_t high = padZero ? 0u : p & 0xFF000000u;
            store(d + 4 * x, ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF) | high);
        }
    }
#ifdef SHOOTPOP_BLEND_SSE2
    _mm_sfence();
#endif
}

bool isOpaque(const Block& src, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.pixels + ptrdiff_t(y) * src.pitch;
        for (int x = 0; x < w; ++x)
            if (s[4 * x + 3] != 255) return false;
    }
    return true;
}

bool matchesSdl() {
    // Every alpha over a spread of colours and frames, in rows of an odd width so the loops' tails run.
    constexpr int kW = 37, kH = 256;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    bool same = src && theirs && ours;
    const uint8_t tints[][4] = {
        {255, 255, 255, 255}, {255, 255, 255, 128}, {200, 90, 255, 255}, {17, 255, 3, 250}};
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (const auto& t : tints) {
        if (!same) break;
        for (int y = 0; y < kH; ++y) {
            auto* s = static_cast<uint8_t*>(src->pixels) + ptrdiff_t(y) * src->pitch;
            auto* d = static_cast<uint8_t*>(theirs->pixels) + ptrdiff_t(y) * theirs->pitch;
            for (int x = 0; x < kW; ++x) {
                const uint32_t colour = next() & 0x00FFFFFFu;
                // Whole rows of one alpha, so the four-pixel steps meet clear and opaque runs too.
                const uint32_t alpha = x < 8 ? uint32_t(y) : next() >> 24;
                store(s + 4 * x, colour | (alpha << 24));
                store(d + 4 * x, next());
            }
        }
        std::memcpy(ours->pixels, theirs->pixels, size_t(ours->pitch) * kH);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src, t[0], t[1], t[2]);
        SDL_SetSurfaceAlphaMod(src, t[3]);
        same = SDL_BlitSurface(src, nullptr, theirs, nullptr) == 0;
        blendOver(Block{static_cast<uint8_t*>(src->pixels), src->pitch},
                  Block{static_cast<uint8_t*>(ours->pixels), ours->pitch}, kW, kH, t[0], t[1], t[2], t[3]);
        same = same && std::memcmp(ours->pixels, theirs->pixels, size_t(ours->pitch) * kH) == 0;
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
    return same;
}

} // namespace eng::blend
