// The SDL2 back end. Both kinds of renderer draw everything through SDL_RenderGeometry; the off-screen
// one renders into a plain RGBA surface with SDL's software renderer, so headless runs need no video
// device. Consecutive draws that share a texture are merged into one geometry call, in order.
#include "render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Log.h"
#include "render/Blend.h"
#include "render/GpuCopy.h"
#include "render/Letterbox.h"
#include "render/Texture.h"

namespace eng {

namespace {

// Batches are cut at this many vertices to keep one call's buffers modest.
constexpr size_t kMaxBatchVertices = 65536;

// A shape that moved by at most this many pixels since it was shown stays where it is shown (GPUs).
constexpr float kStillDistance = 1.f / 64.f;
// A frame whose changed parts cover more than this share of the frame is drawn whole.
constexpr double kMaxPartialShare = 0.3;
constexpr double kMaxSoftwarePartialShare = 0.85;
// At most this many rectangles are redrawn in one frame (nearby ones are joined): a GPU window redraws
// each through the whole frame list, SDL's software renderer only the shapes that touch it.
constexpr size_t kMaxRects = 6;
constexpr size_t kMaxSoftwareRects = 64;
// Above this many changed rectangles, overlapping ones are joined before the closest pairs are sought.
constexpr size_t kMaxLooseRects = 160;
// Above this many changed triangles their rectangles are not worked out one by one.
constexpr size_t kMaxPairedTriangles = 32;
constexpr size_t kMaxSoftwarePairedTriangles = 1024;
// Shapes put in or taken out of a frame are found by looking this many triangles ahead for the rest.
constexpr size_t kResyncWindow = 16;

// One geometry call of a frame: a run of vertices and indices (relative to the run) sharing a texture.
struct Batch {
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0; // the texture's upload number (0: untextured), unique for the renderer's life
    size_t firstVertex = 0;
    size_t firstIndex = 0;
    size_t indexCount = 0;
};

// One draw of a frame (a quad or one list of triangles) within its batch: where its indices are, the
// pixels it may touch, and whether SDL's software renderer draws it alike when the clip cuts it.
struct ShapeRef {
    size_t batch = 0;
    size_t firstIndex = 0; // into the frame's indices
    size_t indexCount = 0;
    SDL_Rect bounds{0, 0, 0, 0};
    bool clipsExactly = false;
    // A picture's rectangle SDL copies (an upright quad of one colour, not mirrored, from a picture
    // held in memory): the renderer lays it over the frame itself, with the same sums as SDL's blit.
    bool copied = false;
    // Copied scaled: SDL stretches the rectangle into a picture of the target's size and lays that over
    // the frame; the renderer keeps such a stretched picture while it is used and lays it cut by the
    // clip, which is exactly what SDL lays whole. The source and target rectangles and the tint.
    bool stretched = false;
    SDL_Rect source{0, 0, 0, 0};
    SDL_Rect target{0, 0, 0, 0};
    SDL_Color tint{255, 255, 255, 255};
};

// A scaled copy's stretched picture: the source copy's upload number, its rectangle, the target size.
struct StretchKey {
    uint64_t serial;
    int x, y, w, h, targetW, targetH;
    bool operator<(const StretchKey& o) const {
        return std::tie(serial, x, y, w, h, targetW, targetH) <
               std::tie(o.serial, o.x, o.y, o.w, o.h, o.targetW, o.targetH);
    }
};

// A stretched picture and the frame that last used it.
struct Stretched {
    SDL_Surface* picture = nullptr;
    bool opaque = false;
    uint64_t lastUsed = 0;
};
// Stretched pictures unused for this many frames are freed (checked as often).
constexpr uint64_t kStretchedKeepFrames = 120;

// Everything one frame draws, kept until it is shown so the next frame can be compared with it.
struct FrameList {
    Color4B clear;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    std::vector<Batch> batches;
    std::vector<ShapeRef> shapes;
    void reset(const Color4B& c) {
        clear = c;
        verts.clear();
        indices.clear();
        batches.clear();
        shapes.clear();
    }
};

// Where a vertex lands on the back end's grid of `cells` steps per pixel, cut towards zero as SDL's
// software renderer cuts its pixel positions (0 cells: exactly where it is).
float onGrid(float v, float cells) {
    return cells > 0.f ? std::trunc(v * cells) : v;
}

// Two vertices the back end draws alike: the same colour and texture coordinate, positions in the
// same cell of its grid (SDL's software renderer draws at whole pixels, GPUs at fractions of one).
bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b, float cells) {
    return onGrid(a.position.x, cells) == onGrid(b.position.x, cells) &&
           onGrid(a.position.y, cells) == onGrid(b.position.y, cells) && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// One triangle of a frame list: the texture's serial and its three vertices; for a triangle of a copy
// the renderer lays itself, that copy (its pixels follow from the copy's rectangles and tint alone).
struct TriangleRef {
    uint64_t serial;
    const SDL_Vertex* v[3];
    const ShapeRef* copy = nullptr;
};

// The triangles of `list` in drawing order. With `copiesLaid`, each triangle of a copied shape points
// at it.
std::vector<TriangleRef> trianglesOf(const FrameList& list, bool copiesLaid) {
    std::vector<TriangleRef> out;
    out.reserve(list.indices.size() / 3);
    for (const Batch& b : list.batches) {
        const SDL_Vertex* base = list.verts.data() + b.firstVertex;
        const int* idx = list.indices.data() + b.firstIndex;
        for (size_t i = 0; i + 2 < b.indexCount; i += 3)
            out.push_back(TriangleRef{b.serial, {base + idx[i], base + idx[i + 1], base + idx[i + 2]}});
    }
    if (!copiesLaid) return out;
    // Every batch holds whole triangles, so the frame's index n belongs to triangle n / 3.
    for (const ShapeRef& shape : list.shapes) {
        if (!shape.copied) continue;
        for (size_t t = shape.firstIndex / 3; t < (shape.firstIndex + shape.indexCount) / 3 && t < out.size();
             ++t)
            out[t].copy = &shape;
    }
    return out;
}

// Two copies the renderer lays alike: the same rectangle of the same picture onto the same pixels, in
// the same tint (where their corners lie within those pixels makes no difference to a copy).
bool sameCopy(const ShapeRef& a, const ShapeRef& b) {
    return a.stretched == b.stretched && SDL_RectEquals(&a.source, &b.source) &&
           SDL_RectEquals(&a.target, &b.target) && a.tint.r == b.tint.r && a.tint.g == b.tint.g &&
           a.tint.b == b.tint.b && a.tint.a == b.tint.a;
}

// The triangle's width and height in whole pixels, as SDL's software renderer sizes the rectangle of
// a picture it copies from two triangles (the corners' distance cut, not the distance of cut corners).
void cutExtent(const TriangleRef& t, int extent[2]) {
    for (int axis = 0; axis < 2; ++axis) {
        float lo = axis ? t.v[0]->position.y : t.v[0]->position.x, hi = lo;
        for (const SDL_Vertex* v : t.v) {
            const float p = axis ? v->position.y : v->position.x;
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        extent[axis] = int(hi - lo);
    }
}

bool sameTriangle(const TriangleRef& a, const TriangleRef& b, float cells) {
    if (a.copy && b.copy) return a.serial == b.serial && sameCopy(*a.copy, *b.copy);
    if (!(a.serial == b.serial && sameVertex(*a.v[0], *b.v[0], cells) &&
          sameVertex(*a.v[1], *b.v[1], cells) && sameVertex(*a.v[2], *b.v[2], cells)))
        return false;
    if (cells <= 0.f) return true;
    int ea[2], eb[2];
    cutExtent(a, ea);
    cutExtent(b, eb);
    return ea[0] == eb[0] && ea[1] == eb[1];
}

// Pixel bounds (min x, min y, max x, max y) grown to hold the triangles [from, to).
void growBounds(const std::vector<TriangleRef>& tris, size_t from, size_t to, float box[4]) {
    for (size_t i = from; i < to; ++i) {
        for (const SDL_Vertex* v : tris[i].v) {
            box[0] = std::min(box[0], v->position.x);
            box[1] = std::min(box[1], v->position.y);
            box[2] = std::max(box[2], v->position.x);
            box[3] = std::max(box[3], v->position.y);
        }
    }
}

// True when the rectangles share a pixel (SDL_HasIntersection without the call, asked for every shape
// and changed rectangle: an empty rectangle shares none).
inline bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

// The pixels of `surface` from (`x`, `y`) on, as the blend loops take them (32-bit pixels).
blend::Block blockAt(const SDL_Surface* surface, int x = 0, int y = 0) {
    return blend::Block{static_cast<uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch + 4 * x,
                        surface->pitch};
}

class SdlRenderer;

// Whether the renderer's own blend gives exactly SDL's pixels here (checked once).
bool blendMatchesSdl() {
    static const bool same = blend::matchesSdl();
    return same;
}

// Every renderer that is alive, so a dying texture can find the renderer holding its GPU copy. Never
// freed: textures can die during static destruction, after any ordinary static would be gone.
std::vector<SdlRenderer*>& liveRenderers() {
    static auto* live = new std::vector<SdlRenderer*>();
    return *live;
}

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

Color4B pixelOf(const SDL_Surface* surface, int x, int y) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color4B(0, 0, 0, 0);
    const auto* p =
        static_cast<const Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch) + size_t(x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Clips a polygon against one edge of the frame (Sutherland-Hodgman): keeps the side where
// `inside(p)` holds, cutting edges at `cut(a, b)`.
template <typename Inside, typename Cut>
std::vector<Vec2> clipEdge(const std::vector<Vec2>& in, Inside inside, Cut cut) {
    std::vector<Vec2> out;
    out.reserve(in.size() + 4);
    for (size_t i = 0; i < in.size(); ++i) {
        const Vec2& a = in[i];
        const Vec2& b = in[(i + 1) % in.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(cut(a, b));
    }
    return out;
}

class SdlRenderer final : public Renderer {
public:
    // Takes ownership of all three (window and frame may be null, not both).
    // A window's picture has the size `picture` whatever the window's size; an off-screen frame's is the
    // frame's own.
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* frame, bool ownsVideo,
                Size picture = Size())
        : window_(window), renderer_(renderer), frame_(frame), ownsVideo_(ownsVideo),
          glWindow_(window && !frame), surfaceWindow_(window && frame) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (window_ && picture.width > 0.f && picture.height > 0.f) {
            w = int(picture.width);
            h = int(picture.height);
        }
        width_ = w;
        height_ = h;
        updateLetterbox();
        view_ = makeViewTransform(float(h));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
            std::strcmp(info.name, "software") == 0)
            software_ = true;
        if (software_) gridCells_ = 1.f;
        directCopies_ = software_ && !glWindow_ && blendMatchesSdl();
        liveRenderers().push_back(this);
    }

    ~SdlRenderer() override {
        list_.reset(Color4B());
        shown_.reset(Color4B());
        if (canvas_) SDL_DestroyTexture(canvas_);
        if (scratch_) SDL_DestroyTexture(scratch_);
        for (auto& entry : stretched_) SDL_FreeSurface(entry.second.picture);
        stretched_.clear();
        // Each texture hands its copy back through releaseGpuCopy, which frees it and forgets it here.
        std::vector<Texture*> uploaded(uploaded_.begin(), uploaded_.end());
        for (Texture* texture : uploaded) texture->setGpuHandle(nullptr, nullptr);
        auto& live = liveRenderers();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        SDL_FreeSurface(captured_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(frame_);
        if (window_) SDL_DestroyWindow(window_);
        if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Size getFrameSize() const override { return Size(float(width_), float(height_)); }
    Size getOutputSize() const override { return Size(float(outputWidth_), float(outputHeight_)); }
    Letterbox getLetterbox() const override { return box_; }
    void* getNativeWindow() const override { return window_; }
    bool drawsIntoWindowSurface() const override { return surfaceWindow_; }
    void setViewTransform(const AffineTransform& designToPixels) override { view_ = designToPixels; }
    const AffineTransform& getViewTransform() const override { return view_; }

    // A frame is kept as a list and drawn at its end: a frame equal to the one on screen is neither
    // drawn nor shown, and where a GPU draws a window, a small change is drawn alone (clipped to the
    // rectangles around it) into a canvas texture that is copied to the window, as the window's back
    // buffer is not kept once shown.
    void beginFrame(const Color4B& clear) override {
        if (live_) finishLive();
        list_.reset(clear);
        submitted_ = 0;
        stats_ = FrameStats();
        // The window's size decides where the frame's shapes land in its output; the drawing itself
        // waits for the frame's end.
        updateLetterbox();
    }

    void endFrame() override {
        stats_.drawCalls = int(list_.batches.size());
        stats_.overdraw = width_ > 0 && height_ > 0 ? stats_.pixelsCovered / (double(width_) * height_) : 0.0;
        if (live_) {
            finishLive();
            stats_.pixelsRedrawn = double(width_) * height_;
        } else {
            drawChanges();
        }
        lastDrawCalls_ = stats_.drawCalls;
        lastStats_ = stats_;
        std::swap(list_, shown_);
        if (++frameNumber_ % kStretchedKeepFrames == 0) dropUnusedStretched();
        // The list now holds the frame before: nothing of it is waiting to be drawn.
        list_.reset(list_.clear);
        submitted_ = 0;
        pendingScreenshot_.clear();
    }

    void invalidate() override {
        shownValid_ = false;
        canvasValid_ = false;
        surfaceShown_ = false;
    }

    void setPartialRedraw(bool enabled) override { partialRedraw_ = enabled; }

    void setDirectCopies(bool enabled) override {
        const bool direct = enabled && software_ && !glWindow_ && blendMatchesSdl();
        // The frame on screen is compared copy by copy only when it was laid the same way.
        if (direct != directCopies_) shownValid_ = false;
        directCopies_ = direct;
    }

    void drawTexturedQuad(Texture* texture, const Rect& texRect, const Vec2 corners[4],
                          const Color4B& tint) override {
        if (!texture) return;
        SDL_FPoint pixels[4];
        for (int i = 0; i < 4; ++i) pixels[i] = toPixels(corners[i]);
        if (outsideFrame(pixels, 4)) return;
        SDL_Texture* gpu = gpuTextureFor(texture);
        if (!gpu) return;

        // texRect is in texture pixels with its origin at the top left: the quad's bottom edge takes
        // the rectangle's lower (larger y) edge.
        const float w = float(texture->getPixelsWide());
        const float h = float(texture->getPixelsHigh());
        const float u0 = texRect.getMinX() / w, u1 = texRect.getMaxX() / w;
        const float v0 = texRect.getMinY() / h, v1 = texRect.getMaxY() / h;
        const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        countQuad(pixels);
        appendQuad(gpu, pixels, uv, toSdl(tint));
    }

    void drawSolidQuad(const Vec2 corners[4], const Color4B& color) override {
        SDL_FPoint pixels[4];
        for (int i = 0; i < 4; ++i) pixels[i] = toPixels(corners[i]);
        if (outsideFrame(pixels, 4)) return;
        const SDL_FPoint uv[4] = {};
        countQuad(pixels);
        appendQuad(nullptr, pixels, uv, toSdl(color));
    }

    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        if (!vertices || vertexCount <= 0) return;
        const int count = indices ? indexCount - indexCount % 3 : vertexCount - vertexCount % 3;
        if (count <= 0) return;
        if (indices) {
            for (int i = 0; i < count; ++i) {
                if (indices[i] < 0 || indices[i] >= vertexCount) {
                    logWarningOnce("render-indices", "triangles skipped: index %d outside %d vertices",
                                   indices[i], vertexCount);
                    return;
                }
            }
        }
        SDL_FPoint first = toPixels(vertices[0].position);
        float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
        for (int i = 1; i < vertexCount; ++i) {
            SDL_FPoint p = toPixels(vertices[i].position);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (maxX < 0.f || maxY < 0.f || minX > float(width_) || minY > float(height_)) return;
        SDL_Texture* gpu = nullptr;
        if (texture) {
            gpu = gpuTextureFor(texture);
            if (!gpu) return;
        }

        const int base = startBatch(gpu, size_t(vertexCount));
        const size_t firstVertex = list_.verts.size();
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& v = vertices[i];
            list_.verts.push_back(
                SDL_Vertex{toPixels(v.position), toSdl(v.color), {v.texCoord.x, v.texCoord.y}});
        }
        if (software_) {
            // Triangles go through SDL's triangle rasteriser (or its copies, for two that make a
            // rectangle): redrawn whole.
            ShapeRef shape;
            shape.batch = list_.batches.size() - 1;
            shape.firstIndex = list_.indices.size();
            shape.indexCount = size_t(count);
            const SDL_FPoint box[2] = {{minX, minY}, {maxX, maxY}};
            shape.bounds = shapeBounds(box, 2);
            list_.shapes.push_back(shape);
        }
        for (int i = 0; i < count; ++i) list_.indices.push_back(base + (indices ? indices[i] : i));
        list_.batches.back().indexCount += size_t(count);
        for (int i = 0; i + 2 < count; i += 3) {
            Vec2 tri[3];
            for (int k = 0; k < 3; ++k) {
                const size_t offset = static_cast<size_t>(indices ? indices[i + k] : i + k);
                const SDL_FPoint& p = list_.verts[firstVertex + offset].position;
                tri[k] = Vec2(p.x, p.y);
            }
            stats_.pixelsCovered += clippedArea(tri, 3, float(width_), float(height_));
        }
        stats_.triangles += count / 3;
    }

    bool saveScreenshot(const std::string& path) override {
        const SDL_Surface* frame = glWindow_ ? captured_ : frame_;
        if (!frame) {
            logWarning("screenshot \"%s\" not written: no frame was captured", path.c_str());
            return false;
        }
        return writePng(frame, path);
    }

    void requestScreenshot(const std::string& path) override { pendingScreenshot_ = path; }

    Color4B readPixel(int x, int y) const override { return pixelOf(glWindow_ ? captured_ : frame_, x, y); }

    int getLastFrameDrawCalls() const override { return lastDrawCalls_; }
    FrameStats getLastFrameStats() const override { return lastStats_; }

    // Frees this renderer's copy of a texture (the texture has already forgotten it). A frame still
    // waiting to be drawn that uses it is drawn up to here first, whole.
    void dropTexture(Texture* texture, SDL_Texture* gpu) {
        for (size_t i = submitted_; i < list_.batches.size(); ++i) {
            if (list_.batches[i].texture == gpu) {
                goLive();
                break;
            }
        }
        for (Batch& b : list_.batches)
            if (b.texture == gpu) b.texture = nullptr; // drawn already; never drawn again
        uploaded_.erase(texture);
        textureOf_.erase(gpu);
        const auto serial = serials_.find(gpu);
        if (serial != serials_.end()) {
            dropStretched(serial->second);
            opaque_.erase(serial->second);
        }
        serials_.erase(gpu);
        SDL_DestroyTexture(gpu);
    }

private:
    SDL_FPoint toPixels(const Vec2& p) const {
        const Vec2 q = drawBox_.toOutput(view_.apply(p));
        return SDL_FPoint{q.x, q.y};
    }

    // Follows the window's size: the picture fitted into the output. An off-screen frame is its own
    // output. A GPU draws the shapes straight at their place in the output; a window surface is given
    // the picture drawn at its own size, fitted into the window when it is shown.
    void updateLetterbox() {
        int w = width_, h = height_;
        if (glWindow_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (surfaceWindow_) SDL_GetWindowSize(window_, &w, &h);
        outputWidth_ = w;
        outputHeight_ = h;
        box_ = fitLetterbox(Size(float(width_), float(height_)), Size(float(w), float(h)));
        drawBox_ = glWindow_ ? box_ : Letterbox();
    }

    // The picture's part of the output, in whole output pixels.
    SDL_Rect pictureRect() const {
        const Vec2 a = box_.toOutput(Vec2(0.f, 0.f));
        const Vec2 b = box_.toOutput(Vec2(float(width_), float(height_)));
        const int x = int(std::lround(a.x)), y = int(std::lround(a.y));
        return SDL_Rect{x, y, std::max(1, int(std::lround(b.x)) - x), std::max(1, int(std::lround(b.y)) - y)};
    }

    // Pixel coordinates beyond this are no drawing of ours (a runaway scale from a data file): the
    // software rasteriser would try to allocate the whole span, so such shapes are skipped.
    static constexpr float kMaxPixelCoordinate = 32768.f;

    // True when the points lie wholly beyond one edge of the frame (nothing of the shape can show), or
    // any lies out of all reason.
    bool outsideFrame(const SDL_FPoint* p, int n) const {
        bool left = true, right = true, above = true, below = true;
        for (int i = 0; i < n; ++i) {
            if (!(std::fabs(p[i].x) <= kMaxPixelCoordinate && std::fabs(p[i].y) <= kMaxPixelCoordinate)) {
                logWarningOnce("render-range", "shape skipped: a corner at (%g, %g) pixels is out of range",
                               double(p[i].x), double(p[i].y));
                return true;
            }
            left = left && p[i].x < drawBox_.offsetX;
            right = right && p[i].x > drawBox_.offsetX + float(width_) * drawBox_.scale;
            above = above && p[i].y < drawBox_.offsetY;
            below = below && p[i].y > drawBox_.offsetY + float(height_) * drawBox_.scale;
        }
        return left || right || above || below;
    }

    // This renderer's copy of a texture, uploaded on first use; null when the upload fails.
    SDL_Texture* gpuTextureFor(Texture* texture) {
        if (texture->gpuOwner() == this && texture->gpuHandle())
            return static_cast<SDL_Texture*>(texture->gpuHandle());
        auto* surface = static_cast<SDL_Surface*>(texture->surface());
        SDL_Texture* gpu = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
        if (!gpu) {
            logWarningOnce("render-upload:" + texture->getKey(),
                           "picture \"%s\" (%d x %d) cannot be drawn (%s)", texture->getKey().c_str(),
                           texture->getPixelsWide(), texture->getPixelsHigh(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(gpu, SDL_ScaleModeLinear);
        texture->setGpuHandle(gpu, this); // another renderer's copy, if any, is freed here
        uploaded_.insert(texture);
        textureOf_[gpu] = texture;
        serials_[gpu] = ++lastSerial_;
        return gpu;
    }

    void countQuad(const SDL_FPoint pixels[4]) {
        const Vec2 points[4] = {{pixels[0].x, pixels[0].y},
                                {pixels[1].x, pixels[1].y},
                                {pixels[2].x, pixels[2].y},
                                {pixels[3].x, pixels[3].y}};
        ++stats_.quads;
        stats_.pixelsCovered += clippedArea(points, 4, float(width_), float(height_));
    }

    // Makes the last batch the one for `gpu` with room for `extra` more vertices; the index (relative
    // to the batch) its next vertex gets.
    int startBatch(SDL_Texture* gpu, size_t extra) {
        if (list_.batches.empty() || list_.batches.back().texture != gpu ||
            submitted_ >= list_.batches.size() ||
            list_.verts.size() - list_.batches.back().firstVertex + extra > kMaxBatchVertices) {
            if (live_) submitBatches(); // a frame drawn as it comes: the finished batch goes now
            Batch b;
            b.texture = gpu;
            b.serial = gpu ? serials_[gpu] : 0;
            b.firstVertex = list_.verts.size();
            b.firstIndex = list_.indices.size();
            list_.batches.push_back(b);
        }
        return int(list_.verts.size() - list_.batches.back().firstVertex);
    }

    void appendQuad(SDL_Texture* gpu, const SDL_FPoint pixels[4], const SDL_FPoint uv[4], SDL_Color color) {
        const int base = startBatch(gpu, 4);
        if (software_) {
            ShapeRef shape;
            shape.batch = list_.batches.size() - 1;
            shape.firstIndex = list_.indices.size();
            shape.indexCount = 6;
            shape.bounds = shapeBounds(pixels, 4);
            shape.clipsExactly = quadClipsExactly(pixels, uv, gpu);
            if (!glWindow_) markCopied(pixels, uv, gpu, color, shape);
            list_.shapes.push_back(shape);
        }
        for (int i = 0; i < 4; ++i) list_.verts.push_back(SDL_Vertex{pixels[i], color, uv[i]});
        // Split along the bottom-right to top-left diagonal. SDL 2.26's software renderer turns an
        // axis-aligned quad split the other way into a copy of a single texel.
        for (int i : {0, 1, 3, 1, 2, 3}) list_.indices.push_back(base + i);
        list_.batches.back().indexCount += 6;
    }

    // Hands SDL the batches of the frame list not handed over yet (the last one only once the frame
    // is finished or the batch is cut, since it may still grow).
    void submitBatches(bool all = false) {
        const size_t end =
            all ? list_.batches.size() : list_.batches.size() - (list_.batches.empty() ? 0 : 1);
        for (; submitted_ < end; ++submitted_) {
            const Batch& b = list_.batches[submitted_];
            if (b.indexCount == 0 || (b.serial != 0 && !b.texture)) continue;
            const size_t vertexEnd = submitted_ + 1 < list_.batches.size()
                                         ? list_.batches[submitted_ + 1].firstVertex
                                         : list_.verts.size();
            SDL_RenderGeometry(renderer_, b.texture, list_.verts.data() + b.firstVertex,
                               int(vertexEnd - b.firstVertex), list_.indices.data() + b.firstIndex,
                               int(b.indexCount));
        }
    }

    // A texture of this frame is going away before the frame ends: the frame is drawn whole from here
    // on, each batch as it is finished.
    void goLive() {
        live_ = true;
        canvasValid_ = false;
        if (window_) SDL_SetRenderTarget(renderer_, nullptr);
        clearRect(nullptr);
        submitBatches(true);
    }

    void finishLive() {
        submitBatches(true);
        live_ = false;
        shownValid_ = true;
        showFrame(false, nullptr);
    }

    // The window's canvas texture of the frame's size, made on first use; null when the renderer
    // cannot draw into textures (then every changed frame is drawn whole into the back buffer).
    bool ensureCanvas() {
        if (!window_) return false;
        if (canvasFailed_) return false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (canvas_ && (w != canvasW_ || h != canvasH_)) {
            SDL_DestroyTexture(canvas_);
            canvas_ = nullptr;
            canvasValid_ = false;
        }
        if (!canvas_) {
            canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!canvas_) {
                canvasFailed_ = true;
                canvasValid_ = false;
                return false;
            }
            SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
            canvasW_ = w;
            canvasH_ = h;
            canvasValid_ = false;
        }
        return true;
    }

    // Fills `rect` (null: the whole target) with the frame's clear colour, alpha included.
    void clearRect(const SDL_Rect* rect) {
        const Color4B& c = list_.clear;
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (!rect) {
            SDL_RenderClear(renderer_);
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    // Pixel rectangle (grown by one pixel all round for rounding) around the triangles [from, to) of
    // both lists, clipped to the frame; empty when they are all off it.
    SDL_Rect boundsOf(const std::vector<TriangleRef>& a, size_t aFrom, size_t aTo,
                      const std::vector<TriangleRef>& b, size_t bFrom, size_t bTo) const {
        float box[4] = {float(width_), float(height_), 0.f, 0.f};
        growBounds(a, aFrom, aTo, box);
        growBounds(b, bFrom, bTo, box);
        const int x0 = std::max(0, int(std::floor(box[0])) - 1);
        const int y0 = std::max(0, int(std::floor(box[1])) - 1);
        const int x1 = std::min(width_, int(std::ceil(box[2])) + 1);
        const int y1 = std::min(height_, int(std::ceil(box[3])) + 1);
        if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
        return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }

    // A GPU draws at fractions of a pixel, so a shape that crept by a sliver (a resting body's rounding)
    // would be a change every frame. Where the frame has the same shapes as the one on screen, a
    // triangle whose corners all lie within kStillDistance of where they are shown, with the same
    // picture, colours and texture coordinates, is kept where it is shown: its corners take the shown
    // places, so it counts as unchanged and is drawn where the screen already has it. Drift adds up
    // against the shown place, so a slow move still shows once it is past the distance.
    void keepStillShapesStill() {
        if (!shownValid_ || list_.indices.size() != shown_.indices.size() ||
            list_.verts.size() != shown_.verts.size() || list_.batches.size() != shown_.batches.size())
            return;
        for (size_t k = 0; k < list_.batches.size(); ++k) {
            const Batch& a = list_.batches[k];
            const Batch& b = shown_.batches[k];
            if (a.serial != b.serial || a.firstVertex != b.firstVertex || a.firstIndex != b.firstIndex ||
                a.indexCount != b.indexCount)
                return;
        }
        if (!std::equal(list_.indices.begin(), list_.indices.end(), shown_.indices.begin())) return;
        for (const Batch& batch : list_.batches) {
            SDL_Vertex* now = list_.verts.data() + batch.firstVertex;
            const SDL_Vertex* before = shown_.verts.data() + batch.firstVertex;
            const int* idx = list_.indices.data() + batch.firstIndex;
            for (size_t i = 0; i + 2 < batch.indexCount; i += 3) {
                bool still = true;
                for (size_t c = 0; c < 3 && still; ++c) {
                    const SDL_Vertex& v = now[idx[i + c]];
                    const SDL_Vertex& w = before[idx[i + c]];
                    still = std::fabs(v.position.x - w.position.x) <= kStillDistance &&
                            std::fabs(v.position.y - w.position.y) <= kStillDistance &&
                            v.tex_coord.x == w.tex_coord.x && v.tex_coord.y == w.tex_coord.y &&
                            v.color.r == w.color.r && v.color.g == w.color.g && v.color.b == w.color.b &&
                            v.color.a == w.color.a;
                }
                if (!still) continue;
                for (size_t c = 0; c < 3; ++c) now[idx[i + c]].position = before[idx[i + c]].position;
            }
        }
    }

    // The rectangles of pixels where this frame differs from the one on screen (none: nothing
    // differs); false when the frame must be drawn whole.
    bool changedRects(std::vector<SDL_Rect>& rects) const {
        rects.clear();
        if (!shownValid_ || !(list_.clear == shown_.clear)) return false;
        // Where the renderer lays the copies itself, a copy is known by what it lays.
        const bool copiesLaid = software_ && directCopies_;
        const std::vector<TriangleRef> now = trianglesOf(list_, copiesLaid);
        const std::vector<TriangleRef> before = trianglesOf(shown_, copiesLaid);
        size_t head = 0;
        while (head < now.size() && head < before.size() && sameTriangle(now[head], before[head], gridCells_))
            ++head;
        size_t tail = 0;
        while (tail < now.size() - head && tail < before.size() - head &&
               sameTriangle(now[now.size() - 1 - tail], before[before.size() - 1 - tail], gridCells_))
            ++tail;
        const size_t nowEnd = now.size() - tail, beforeEnd = before.size() - tail;
        const size_t maxPaired = software_ ? kMaxSoftwarePairedTriangles : kMaxPairedTriangles;
        if (software_) {
            // Walk both frames side by side; where they part, a few shapes put in or taken out are
            // found by looking ahead, and each triangle that differs gives its own rectangle.
            size_t i = head, j = head, unmatched = 0;
            const auto add = [&](const std::vector<TriangleRef>& list, size_t k) {
                const SDL_Rect r = boundsOf(list, k, k + 1, list, k, k);
                if (!rects.empty() && SDL_RectEquals(&rects.back(), &r)) return;
                rects.push_back(r);
            };
            while ((i < nowEnd || j < beforeEnd) && unmatched <= maxPaired) {
                if (i < nowEnd && j < beforeEnd && sameTriangle(now[i], before[j], gridCells_)) {
                    ++i;
                    ++j;
                    continue;
                }
                size_t skipNow = 0, skipBefore = 0;
                for (size_t k = 1; k <= kResyncWindow && !skipNow && !skipBefore; ++k) {
                    if (j < beforeEnd && i + k < nowEnd && sameTriangle(now[i + k], before[j], gridCells_))
                        skipNow = k;
                    else if (i < nowEnd && j + k < beforeEnd &&
                             sameTriangle(now[i], before[j + k], gridCells_))
                        skipBefore = k;
                }
                if (!skipNow && !skipBefore) {
                    skipNow = i < nowEnd ? 1 : 0;
                    skipBefore = j < beforeEnd ? 1 : 0;
                }
                for (size_t k = 0; k < skipNow; ++k) add(now, i + k);
                for (size_t k = 0; k < skipBefore; ++k) add(before, j + k);
                i += skipNow;
                j += skipBefore;
                unmatched += skipNow + skipBefore;
            }
            if (unmatched > maxPaired) rects.assign(1, boundsOf(now, head, nowEnd, before, head, beforeEnd));
        } else if (nowEnd - head == beforeEnd - head && nowEnd - head <= maxPaired) {
            // The same shapes, some moved or recoloured: a rectangle for each that changed.
            for (size_t i = head; i < nowEnd; ++i)
                if (!sameTriangle(now[i], before[i], gridCells_))
                    rects.push_back(boundsOf(now, i, i + 1, before, i, i + 1));
        } else {
            rects.push_back(boundsOf(now, head, nowEnd, before, head, beforeEnd));
        }
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const SDL_Rect& r) { return r.w <= 0; }),
                    rects.end());
        mergeRects(rects, software_ ? kMaxSoftwareRects : kMaxRects);
        if (software_) makeDisjoint(rects);
        double area = 0.0;
        for (const SDL_Rect& r : rects) area += double(r.w) * r.h;
        return area <= (software_ ? kMaxSoftwarePartialShare : kMaxPartialShare) * double(width_) * height_;
    }

    // Adds to `out` the parts of `r` outside `cut` (none, or up to four bands).
    static void subtractRect(const SDL_Rect& r, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
        SDL_Rect common;
        if (!SDL_IntersectRect(&r, &cut, &common)) {
            out.push_back(r);
            return;
        }
        if (common.y > r.y) out.push_back(SDL_Rect{r.x, r.y, r.w, common.y - r.y});
        if (common.y + common.h < r.y + r.h)
            out.push_back(SDL_Rect{r.x, common.y + common.h, r.w, r.y + r.h - common.y - common.h});
        if (common.x > r.x) out.push_back(SDL_Rect{r.x, common.y, common.x - r.x, common.h});
        if (common.x + common.w < r.x + r.w)
            out.push_back(SDL_Rect{common.x + common.w, common.y, r.x + r.w - common.x - common.w, common.h});
    }

    // Cuts each rectangle by the ones before it, so that no pixel is redrawn or sent twice (SDL's
    // software renderer redraws each rectangle alone).
    static void makeDisjoint(std::vector<SDL_Rect>& rects) {
        std::vector<SDL_Rect> out, pieces, next;
        for (const SDL_Rect& r : rects) {
            pieces.assign(1, r);
            for (const SDL_Rect& earlier : out) {
                next.clear();
                for (const SDL_Rect& piece : pieces) subtractRect(piece, earlier, next);
                pieces.swap(next);
                if (pieces.empty()) break;
            }
            out.insert(out.end(), pieces.begin(), pieces.end());
        }
        rects.swap(out);
    }

    // Joins rectangles whose join costs no more pixels than the two apart (much overlap, one inside the
    // other, or side by side), then, while there are more than `maxRects`, the pair whose join adds the
    // fewest pixels. Rectangles that only overlap a little stay apart: each is redrawn whole from the
    // clear colour, so a pixel in both comes out the same, while joining a chain of neighbouring
    // bubbles into one box would redraw far more. Above kMaxLooseRects rectangles, overlapping ones are
    // joined first so that the search stays cheap.
    static void mergeRects(std::vector<SDL_Rect>& rects, size_t maxRects) {
        const auto area = [](const SDL_Rect& r) { return int64_t(r.w) * r.h; };
        const auto growth = [&area](const SDL_Rect& a, const SDL_Rect& b) {
            const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
            const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
            return int64_t(x1 - x0) * (y1 - y0) - area(a) - area(b);
        };
        // Both joins below take only rectangles that touch or overlap: a pair with a gap between them
        // is passed over without working out more.
        const auto apart = [](const SDL_Rect& p, const SDL_Rect& q) {
            return q.x > p.x + p.w || p.x > q.x + q.w || q.y > p.y + p.h || p.y > q.y + q.h;
        };
        const auto joinWhere = [&rects, &apart](const auto& join) {
            for (bool joined = true; joined;) {
                joined = false;
                for (size_t a = 0; a < rects.size(); ++a) {
                    for (size_t b = a + 1; b < rects.size();) {
                        if (!apart(rects[a], rects[b]) && join(rects[a], rects[b])) {
                            SDL_UnionRect(&rects[a], &rects[b], &rects[a]);
                            rects[b] = rects.back();
                            rects.pop_back();
                            joined = true;
                        } else {
                            ++b;
                        }
                    }
                }
            }
        };
        // Neighbours in the list are mostly one shape's old and new place: one pass joins those first,
        // which leaves fewer for the search over every pair.
        size_t kept = 0;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (kept > 0 && !apart(rects[kept - 1], rects[i]) && growth(rects[kept - 1], rects[i]) <= 0)
                SDL_UnionRect(&rects[kept - 1], &rects[i], &rects[kept - 1]);
            else
                rects[kept++] = rects[i];
        }
        rects.resize(kept);
        joinWhere([&growth](const SDL_Rect& a, const SDL_Rect& b) { return growth(a, b) <= 0; });
        if (rects.size() > kMaxLooseRects)
            joinWhere([](const SDL_Rect& a, const SDL_Rect& b) { return overlaps(a, b); });
        if (rects.size() <= maxRects) return;
        // The pair whose join adds the fewest pixels (the first such pair in order) is joined, again
        // and again. Each rectangle keeps its best partner after it, so a join only looks again at
        // the rectangles whose partner it changed.
        struct Partner {
            int64_t growth = 0;
            size_t index = 0;
        };
        std::vector<Partner> best(rects.size());
        const auto findBest = [&](size_t a) {
            best[a] = Partner{growth(rects[a], rects[a + 1]), a + 1};
            for (size_t b = a + 2; b < rects.size(); ++b) {
                const int64_t g = growth(rects[a], rects[b]);
                if (g < best[a].growth) best[a] = Partner{g, b};
            }
        };
        for (size_t a = 0; a + 1 < rects.size(); ++a) findBest(a);
        while (rects.size() > maxRects) {
            size_t bestA = 0;
            for (size_t a = 1; a + 1 < rects.size(); ++a)
                if (best[a].growth < best[bestA].growth) bestA = a;
            const size_t bestB = best[bestA].index;
            SDL_UnionRect(&rects[bestA], &rects[bestB], &rects[bestA]);
            rects.erase(rects.begin() + std::ptrdiff_t(bestB));
            best.erase(best.begin() + std::ptrdiff_t(bestB)); // the last one's entry stays unused
            for (size_t a = 0; a + 1 < rects.size(); ++a) {
                Partner& p = best[a];
                if (a == bestA || p.index == bestA || p.index == bestB) {
                    // Its partner grew or went: looked for again. (A partner past the one that went
                    // moved down by one with the rest.)
                    findBest(a);
                    continue;
                }
                if (p.index > bestB) --p.index;
                if (a < bestA) {
                    // The joined rectangle may now be a better partner; the first of equals stays.
                    const int64_t g = growth(rects[a], rects[bestA]);
                    if (g < p.growth || (g == p.growth && bestA < p.index)) p = Partner{g, bestA};
                }
            }
        }
    }

    // Hands SDL every batch of the frame list again (one pass of a partial redraw).
    void submitAllBatches() {
        submitted_ = 0;
        submitBatches(true);
    }

    // Pixels (grown by one all round) a shape with the points `p` may touch, clipped to the frame.
    SDL_Rect shapeBounds(const SDL_FPoint* p, int n) const {
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, p[i].x);
            x1 = std::max(x1, p[i].x);
            y0 = std::min(y0, p[i].y);
            y1 = std::max(y1, p[i].y);
        }
        const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
        const int ix1 = std::min(width_, int(std::ceil(x1)) + 1),
                  iy1 = std::min(height_, int(std::ceil(y1)) + 1);
        if (ix1 <= ix0 || iy1 <= iy0) return SDL_Rect{0, 0, 0, 0};
        return SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
    }

    // True when SDL's software renderer draws the quad `p` (bottom left, bottom right, top right, top
    // left in pixels) with texture coordinates `uv` exactly alike whether the clip cuts it or not: a
    // fill of an axis-aligned rectangle, a copy of a picture's rectangle at its own size, a turned quad.
    // A copy it scales (through an intermediate picture, filtered) or flips lands its texels on other
    // pixels once cut: those are redrawn whole.
    static bool quadClipsExactly(const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Texture* texture) {
        const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x &&
                             p[1].x > p[0].x && p[0].y > p[3].y;
        const bool axisAligned =
            (p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) ||
            (p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y);
        // A turned quad goes through the triangle rasteriser, which works out each pixel from the
        // whole triangle.
        if (!axisAligned) return true;
        if (!upright) return false;
        if (!texture) return true;
        int tw = 0, th = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
        const float u0 = uv[3].x, v0 = uv[3].y, u1 = uv[1].x, v1 = uv[1].y;
        if (!(u1 > u0) || !(v1 > v0)) return false;
        // The copy's source and target sizes as SDL works them out (both ways of rounding the source).
        const int sx = int(u0 * float(tw)), sy = int(v0 * float(th));
        const int sw1 = int(u1 * float(tw) - float(sx)), sh1 = int(v1 * float(th) - float(sy));
        const int sw2 = int(u1 * float(tw)) - sx, sh2 = int(v1 * float(th)) - sy;
        const int dw = int(p[1].x - p[0].x), dh = int(p[0].y - p[3].y);
        return dw == sw1 && dw == sw2 && dh == sh1 && dh == sh2;
    }

    // Marks `shape` copied when SDL's software renderer turns the quad `p` into a copy of a rectangle
    // of `texture` in one tint (upright, not mirrored, texture coordinates within the picture) that the
    // renderer can lay itself: from a picture held in memory in the copy's own format, blended. Scaled,
    // it is also marked stretched when SDL filters the stretch: inside the frame SDL stretches the copy
    // into a picture of the target's size and lays it over the frame; across the frame's edge it
    // stretches it aside the same way and lays it cut by the edge.
    void markCopied(const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Texture* texture, SDL_Color tint,
                    ShapeRef& shape) const {
        if (!texture) return;
        const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x &&
                             p[1].x > p[0].x && p[0].y > p[3].y;
        if (!upright) return;
        for (int i = 0; i < 4; ++i)
            if (!(uv[i].x >= 0.f && uv[i].x <= 1.f && uv[i].y >= 0.f && uv[i].y <= 1.f)) return;
        const auto owner = textureOf_.find(texture);
        if (owner == textureOf_.end()) return;
        const auto* pixels = static_cast<const SDL_Surface*>(owner->second->surface());
        Uint32 format = 0;
        int tw = 0, th = 0;
        SDL_ScaleMode mode = SDL_ScaleModeNearest;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        if (!pixels || pixels->format->format != SDL_PIXELFORMAT_RGBA32 ||
            SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
            tw != pixels->w || th != pixels->h || SDL_GetTextureScaleMode(texture, &mode) != 0 ||
            SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND)
            return;
        const float u0 = uv[3].x, v0 = uv[3].y, u1 = uv[1].x, v1 = uv[1].y;
        const int sx = int(u0 * float(tw)), sy = int(v0 * float(th));
        const int sw = int(u1 * float(tw) - float(sx)), sh = int(v1 * float(th) - float(sy));
        if (sw != int(u1 * float(tw)) - sx || sh != int(v1 * float(th)) - sy) return;
        const SDL_Rect source{sx, sy, sw, sh};
        const SDL_Rect target{int(p[0].x), int(p[3].y), int(p[1].x - p[0].x), int(p[0].y - p[3].y)};
        if (source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0 || source.x < 0 ||
            source.y < 0 || source.x + source.w > tw || source.y + source.h > th)
            return;
        const bool scaled = source.w != target.w || source.h != target.h;
        if (scaled && mode == SDL_ScaleModeNearest) return;
        shape.copied = true;
        shape.stretched = scaled;
        shape.source = source;
        shape.target = target;
        shape.tint = tint;
    }

    // What the stretched picture of the scaled copy `shape` is kept under.
    StretchKey stretchKeyOf(const ShapeRef& shape) const {
        return StretchKey{list_.batches[shape.batch].serial,
                          shape.source.x,
                          shape.source.y,
                          shape.source.w,
                          shape.source.h,
                          shape.target.w,
                          shape.target.h};
    }

    // The picture `shape` is stretched into before SDL lays it over the frame, made with SDL's own
    // stretch from the same pixels and kept while its source lives; null when it cannot be made.
    SDL_Surface* stretchedPicture(const ShapeRef& shape) {
        const Batch& b = list_.batches[shape.batch];
        const StretchKey key = stretchKeyOf(shape);
        const auto found = stretched_.find(key);
        if (found != stretched_.end()) {
            found->second.lastUsed = frameNumber_;
            return found->second.picture;
        }
        const auto owner = textureOf_.find(b.texture);
        SDL_Surface* made = nullptr;
        if (owner != textureOf_.end()) {
            auto* src = static_cast<SDL_Surface*>(owner->second->surface());
            made =
                SDL_CreateRGBSurfaceWithFormat(0, shape.target.w, shape.target.h, 32, SDL_PIXELFORMAT_RGBA32);
            if (made && SDL_SoftStretchLinear(src, &shape.source, made, nullptr) != 0) {
                SDL_FreeSurface(made);
                made = nullptr;
            }
        }
        const bool opaque = made && blend::isOpaque(blockAt(made), made->w, made->h);
        stretched_[key] = Stretched{made, opaque, frameNumber_};
        return made;
    }

    // The pixels a copied shape is laid from: its picture's, or its stretched picture; null when the
    // shape is not laid by the renderer.
    SDL_Surface* copySource(const ShapeRef& shape, bool partial) {
        if (!shape.copied || !(directCopies_ || (partial && shape.stretched && blendMatchesSdl())))
            return nullptr;
        if (shape.stretched) return stretchedPicture(shape);
        const auto owner = textureOf_.find(list_.batches[shape.batch].texture);
        return owner == textureOf_.end() ? nullptr : static_cast<SDL_Surface*>(owner->second->surface());
    }

    // True when the first shape that touches `area` is a copy the renderer lays, of opaque pixels at
    // full opacity, covering all of `area`: what lay under it does not show, so the clear is not needed.
    bool firstCoversOpaquely(const SDL_Rect& area) {
        if (!directCopies_) return false;
        for (const ShapeRef& shape : list_.shapes) {
            const Batch& b = list_.batches[shape.batch];
            if ((b.serial != 0 && !b.texture) || !overlaps(shape.bounds, area)) continue;
            const SDL_Rect& t = shape.target;
            return shape.copied && shape.tint.a == 255 && area.x >= t.x && area.y >= t.y &&
                   area.x + area.w <= t.x + t.w && area.y + area.h <= t.y + t.h && copySource(shape, false) &&
                   opaqueSource(shape);
        }
        return false;
    }

    // True when every pixel `shape` (a copy laid by the renderer, its source made) is laid from is opaque:
    // its picture has no transparency, or its stretched picture has none.
    bool opaqueSource(const ShapeRef& shape) {
        const Batch& b = list_.batches[shape.batch];
        if (shape.stretched) {
            const auto found = stretched_.find(stretchKeyOf(shape));
            return found != stretched_.end() && found->second.opaque;
        }
        auto known = opaque_.find(b.serial);
        if (known == opaque_.end()) {
            const auto* pixels = static_cast<const SDL_Surface*>(textureOf_.at(b.texture)->surface());
            known = opaque_.emplace(b.serial, blend::isOpaque(blockAt(pixels), pixels->w, pixels->h)).first;
        }
        return known->second;
    }

    // Lays the copied `shape` from `pixels` over the frame, cut by `clip` (null: the frame's edge) as
    // SDL's blit cuts it.
    void layCopy(const ShapeRef& shape, const SDL_Surface* pixels, const SDL_Rect* clip) {
        SDL_Rect area{0, 0, width_, height_}, visible;
        if (clip && !SDL_IntersectRect(clip, &area, &area)) return;
        if (!SDL_IntersectRect(&shape.target, &area, &visible)) return;
        const int sx = (shape.stretched ? 0 : shape.source.x) + visible.x - shape.target.x;
        const int sy = (shape.stretched ? 0 : shape.source.y) + visible.y - shape.target.y;
        const blend::Block src = blockAt(pixels, sx, sy);
        const blend::Block dst = blockAt(frame_, visible.x, visible.y);
        const SDL_Color& tint = shape.tint;
        if ((tint.r & tint.g & tint.b & tint.a) == 255 && opaqueSource(shape)) {
            // Opaque pixels without a tint are laid as they are (the blend stores them unchanged).
            for (int y = 0; y < visible.h; ++y)
                std::memcpy(dst.pixels + ptrdiff_t(y) * dst.pitch, src.pixels + ptrdiff_t(y) * src.pitch,
                            size_t(visible.w) * 4);
            return;
        }
        blend::blendOver(src, dst, visible.w, visible.h, tint.r, tint.g, tint.b, tint.a);
    }

    // Draws the shapes of the frame list that touch `clip` (null: every shape, the frame whole) into
    // the software renderer's frame, in order: the copies the renderer lays itself are laid, the rest
    // handed to SDL in runs of their batch (each SDL's queue is run before a copy is laid).
    void drawShapesInFrame(const SDL_Rect* clip) {
        std::vector<int> run;
        size_t runBatch = 0;
        for (const ShapeRef& shape : list_.shapes) {
            const Batch& b = list_.batches[shape.batch];
            if (b.serial != 0 && !b.texture) continue;
            if (clip && !overlaps(shape.bounds, *clip)) continue;
            if (const SDL_Surface* pixels = copySource(shape, clip != nullptr)) {
                drawRun(runBatch, run);
                SDL_RenderFlush(renderer_);
                layCopy(shape, pixels, clip);
                continue;
            }
            if (shape.batch != runBatch) drawRun(runBatch, run);
            runBatch = shape.batch;
            run.insert(run.end(), list_.indices.begin() + std::ptrdiff_t(shape.firstIndex),
                       list_.indices.begin() + std::ptrdiff_t(shape.firstIndex + shape.indexCount));
        }
        drawRun(runBatch, run);
        SDL_RenderFlush(renderer_);
    }

    // Frees the stretched pictures no partial redraw used lately (a scaled picture that grew and shrank
    // leaves one for every size it took).
    void dropUnusedStretched() {
        for (auto it = stretched_.begin(); it != stretched_.end();) {
            if (frameNumber_ - it->second.lastUsed > kStretchedKeepFrames) {
                SDL_FreeSurface(it->second.picture);
                it = stretched_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Forgets the stretched pictures made from the copy numbered `serial`.
    void dropStretched(uint64_t serial) {
        for (auto it = stretched_.begin(); it != stretched_.end();) {
            if (it->first.serial == serial) {
                SDL_FreeSurface(it->second.picture);
                it = stretched_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Redraws the rectangle `r` straight in the software renderer's frame, every shape that touches it
    // cut by the clip (a scaled copy through its stretched picture). False (nothing drawn) when a shape
    // that must be drawn whole crosses the rectangle's edge.
    bool redrawInFrame(const SDL_Rect& r) {
        for (const ShapeRef& shape : list_.shapes) {
            if (shape.clipsExactly || !overlaps(shape.bounds, r)) continue;
            const Batch& b = list_.batches[shape.batch];
            if (b.serial != 0 && !b.texture) continue;
            if (shape.stretched && copySource(shape, true)) continue;
            SDL_Rect inside;
            SDL_IntersectRect(&shape.bounds, &r, &inside);
            if (!SDL_RectEquals(&inside, &shape.bounds)) return false;
        }
        SDL_RenderSetClipRect(renderer_, &r);
        if (!firstCoversOpaquely(r)) clearRect(&r);
        drawShapesInFrame(&r);
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }

    // Draws the collected indices `run` of batch `batch` in one call, then empties `run`.
    void drawRun(size_t batch, std::vector<int>& run) {
        if (run.empty()) return;
        const Batch& b = list_.batches[batch];
        const size_t vertexEnd =
            batch + 1 < list_.batches.size() ? list_.batches[batch + 1].firstVertex : list_.verts.size();
        SDL_RenderGeometry(renderer_, b.texture, list_.verts.data() + b.firstVertex,
                           int(vertexEnd - b.firstVertex), run.data(), int(run.size()));
        run.clear();
    }

    // The software renderer's scratch target of the frame's size, made on first use.
    bool ensureScratch() {
        if (scratch_) return true;
        if (scratchFailed_) return false;
        scratch_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!scratch_) {
            scratchFailed_ = true;
            return false;
        }
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
        return true;
    }

    // Redraws the rectangle `r` of the software renderer's frame. The shapes that touch it are drawn
    // in order into the scratch target, from the clear colour: those SDL draws alike when cut, clipped
    // to the rectangle; the others whole, as they are drawn in a whole frame (what they spill around the
    // rectangle stays in the scratch). The rectangle is then copied into the frame.
    void redrawInScratch(const SDL_Rect& r) {
        SDL_SetRenderTarget(renderer_, scratch_);
        SDL_RenderSetClipRect(renderer_, &r);
        clearRect(&r);
        bool clipped = true;
        std::vector<int> run;
        size_t runBatch = 0;
        const auto flush = [&]() { drawRun(runBatch, run); };
        for (const ShapeRef& shape : list_.shapes) {
            const Batch& b = list_.batches[shape.batch];
            if (b.serial != 0 && !b.texture) continue;
            if (!overlaps(shape.bounds, r)) continue;
            if (shape.batch != runBatch || shape.clipsExactly != clipped) {
                flush();
                runBatch = shape.batch;
                if (shape.clipsExactly != clipped) {
                    clipped = shape.clipsExactly;
                    SDL_RenderSetClipRect(renderer_, clipped ? &r : nullptr);
                }
            }
            run.insert(run.end(), list_.indices.begin() + std::ptrdiff_t(shape.firstIndex),
                       list_.indices.begin() + std::ptrdiff_t(shape.firstIndex + shape.indexCount));
        }
        flush();
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, scratch_, &r, &r);
    }

    // Draws what changed since the frame on screen and shows it; an unchanged frame costs nothing.
    // A GPU window redraws small changes alone in its canvas and shows the canvas; larger ones are drawn
    // whole straight into the back buffer, which costs no copy. SDL's software renderer redraws small
    // changes alone in its frame (off-screen, or the picture a window surface shows), and a window
    // surface is sent only the rectangles that changed.
    void drawChanges() {
        std::vector<SDL_Rect> rects;
        if (!software_) keepStillShapesStill();
        bool partial = changedRects(rects);
        // A screenshot of a GPU window needs the frame in the back buffer, so that frame is shown too.
        const bool mustShow = glWindow_ && !pendingScreenshot_.empty();
        if (partial && rects.empty() && !mustShow) {
            stats_.drawn = false;
            if (!glWindow_ && !pendingScreenshot_.empty()) writePng(frame_, pendingScreenshot_);
            return;
        }
        if (software_ && partial && !partialRedraw_) partial = false;
        // The canvas is the frame's size: it serves only a window whose output is the picture itself
        // (no bars around a letterboxed picture).
        const bool unboxed = outputWidth_ == width_ && outputHeight_ == height_;
        const bool intoCanvas = glWindow_ && unboxed && partial && !rects.empty() && !software_ &&
                                partialRedraw_ && ensureCanvas();
        const bool inFrame = !glWindow_ && software_ && partial && !rects.empty() && ensureScratch();
        // A window surface that shows the rest of the picture takes each rectangle as soon as it is
        // redrawn, while its pixels are still in the cache.
        SDL_Surface* takesParts = inFrame ? surfaceTakingParts() : nullptr;
        if (inFrame) {
            for (const SDL_Rect& r : rects) {
                if (!redrawInFrame(r)) redrawInScratch(r);
                if (takesParts) {
                    SDL_RenderFlush(renderer_);
                    copyIntoSurface(takesParts, r);
                }
                stats_.pixelsRedrawn += double(r.w) * r.h;
            }
        } else if (intoCanvas) {
            SDL_SetRenderTarget(renderer_, canvas_);
            if (!canvasValid_) rects.assign(1, SDL_Rect{0, 0, width_, height_});
            for (const SDL_Rect& r : rects) {
                SDL_RenderSetClipRect(renderer_, &r);
                clearRect(&r);
                submitAllBatches();
                stats_.pixelsRedrawn += double(r.w) * r.h;
            }
            SDL_RenderSetClipRect(renderer_, nullptr);
            canvasValid_ = true;
        } else {
            if (glWindow_) SDL_SetRenderTarget(renderer_, nullptr);
            // The clear fills the whole output, bars included; drawing then keeps inside the picture.
            SDL_RenderSetClipRect(renderer_, nullptr);
            const bool software = software_ && !glWindow_;
            if (!(software && firstCoversOpaquely(SDL_Rect{0, 0, width_, height_}))) clearRect(nullptr);
            if (glWindow_) {
                const SDL_Rect picture = pictureRect();
                SDL_RenderSetClipRect(renderer_, &picture);
            }
            if (software)
                drawShapesInFrame(nullptr);
            else
                submitBatches(true);
            SDL_RenderSetClipRect(renderer_, nullptr);
            stats_.pixelsRedrawn = double(width_) * height_;
            canvasValid_ = false;
        }
        shownValid_ = true;
        showFrame(intoCanvas, inFrame ? &rects : nullptr, takesParts != nullptr);
    }

    // The window's surface when it shows the whole picture at its own size, so that changed rectangles
    // copied into it are all it needs; null otherwise (off-screen, letterboxed, not shown yet, or a new
    // surface after a resize).
    SDL_Surface* surfaceTakingParts() const {
        if (!surfaceWindow_ || !surfaceShown_) return nullptr;
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || surface != shownSurface_ || surface->w != width_ || surface->h != height_)
            return nullptr;
        return surface;
    }

    // Finishes the drawn frame: the off-screen surface keeps it (and writes a requested screenshot);
    // a GPU window gets the canvas copied in when the frame was drawn there, and presented; a window
    // surface gets the rectangles `changed` of the picture (null: the whole picture), unless `copied`
    // says they went into it as they were redrawn.
    void showFrame(bool fromCanvas, const std::vector<SDL_Rect>* changed, bool copied = false) {
        SDL_RenderFlush(renderer_);
        if (!glWindow_) {
            if (surfaceWindow_) showOnWindowSurface(changed, copied);
            if (!pendingScreenshot_.empty()) writePng(frame_, pendingScreenshot_);
            return;
        }
        if (fromCanvas) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        }
        if (!pendingScreenshot_.empty()) {
            // The back buffer is undefined once presented, so the copy is taken now.
            captureWindowFrame();
            if (captured_) writePng(captured_, pendingScreenshot_);
        }
        SDL_RenderPresent(renderer_);
    }

    // Copies the picture into the window's surface and sends the window what changed: the rectangles
    // alone once the window shows the rest (scaled to where they show in a window of another size), or
    // the whole picture fitted between bars of the clear colour.
    void showOnWindowSurface(const std::vector<SDL_Rect>* changed, bool copied) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) {
            logWarningOnce("render-window-surface", "the window's surface is not available (%s)",
                           SDL_GetError());
            return;
        }
        SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
        const bool unboxed = surface->w == width_ && surface->h == height_;
        const bool inPart = changed && surfaceShown_ && surface == shownSurface_;
        if (unboxed) {
            if (inPart) {
                if (!copied)
                    for (const SDL_Rect& r : *changed) copyIntoSurface(surface, r);
                SDL_UpdateWindowSurfaceRects(window_, changed->data(), int(changed->size()));
            } else {
                copyIntoSurface(surface, SDL_Rect{0, 0, width_, height_});
                SDL_UpdateWindowSurface(window_);
            }
        } else {
            const Letterbox box =
                fitLetterbox(Size(float(width_), float(height_)), Size(float(surface->w), float(surface->h)));
            const Vec2 a = box.toOutput(Vec2(0.f, 0.f));
            const Vec2 b = box.toOutput(Vec2(float(width_), float(height_)));
            SDL_Rect picture{int(std::lround(a.x)), int(std::lround(a.y)), 0, 0};
            picture.w = std::max(1, int(std::lround(b.x)) - picture.x);
            picture.h = std::max(1, int(std::lround(b.y)) - picture.y);
            if (inPart) {
                std::vector<SDL_Rect> sent;
                for (const SDL_Rect& r : *changed) {
                    // The output pixels that show picture pixels of `r`, a pixel more all round.
                    const int x0 = picture.x + int(int64_t(r.x) * picture.w / width_) - 1;
                    const int y0 = picture.y + int(int64_t(r.y) * picture.h / height_) - 1;
                    const int x1 =
                        picture.x + int((int64_t(r.x + r.w) * picture.w + width_ - 1) / width_) + 1;
                    const int y1 =
                        picture.y + int((int64_t(r.y + r.h) * picture.h + height_ - 1) / height_) + 1;
                    SDL_Rect out{x0, y0, x1 - x0, y1 - y0}, cut;
                    if (!SDL_IntersectRect(&out, &picture, &cut)) continue;
                    scaleInto(surface, picture, cut);
                    sent.push_back(cut);
                }
                if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size()));
            } else {
                const Color4B& c = list_.clear;
                SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, c.r, c.g, c.b));
                scaleInto(surface, picture, picture);
                SDL_UpdateWindowSurface(window_);
            }
        }
        surfaceShown_ = true;
        shownSurface_ = surface;
    }

    // Copies the rectangle `r` of the picture to the same place in the window's surface of the picture's
    // size: the usual formats of a display (32-bit XRGB or ARGB) by the renderer's own loop, which
    // gives SDL's pixels, others through SDL.
    void copyIntoSurface(SDL_Surface* surface, const SDL_Rect& r) {
        const Uint32 format = surface->format->format;
        if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
            !SDL_MUSTLOCK(surface)) {
            blend::copyToXrgb(blockAt(frame_, r.x, r.y), blockAt(surface, r.x, r.y), r.w, r.h,
                              format == SDL_PIXELFORMAT_RGB888);
            return;
        }
        SDL_Rect from = r, to = r;
        SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(frame_, &from, surface, &to);
    }

    // Fills the part `area` of `picture` (both in the window surface's pixels) with the frame scaled
    // to `picture`, each output pixel the frame pixel under its place (the same for any part, so parts
    // sent alone meet the rest without a seam).
    void scaleInto(SDL_Surface* surface, const SDL_Rect& picture, const SDL_Rect& area) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        std::vector<int> columns(size_t(area.w));
        for (int i = 0; i < area.w; ++i)
            columns[size_t(i)] =
                std::min(width_ - 1, int(int64_t(area.x + i - picture.x) * width_ / picture.w));
        std::vector<Uint32> row(size_t(area.w));
        for (int y = area.y; y < area.y + area.h; ++y) {
            const int sy = std::min(height_ - 1, int(int64_t(y - picture.y) * height_ / picture.h));
            const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame_->pixels) +
                                                              size_t(sy) * size_t(frame_->pitch));
            for (int i = 0; i < area.w; ++i) row[size_t(i)] = src[columns[size_t(i)]];
            Uint8* dst = static_cast<Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch) +
                         size_t(area.x) * size_t(surface->format->BytesPerPixel);
            SDL_ConvertPixels(area.w, 1, SDL_PIXELFORMAT_RGBA32, row.data(), area.w * 4,
                              surface->format->format, dst, surface->pitch);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }

    void captureWindowFrame() {
        if (captured_ && (captured_->w != width_ || captured_->h != height_)) {
            SDL_FreeSurface(captured_);
            captured_ = nullptr;
        }
        if (!captured_)
            captured_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        // The picture is read where it shows in the window, then brought back to the picture's size.
        const SDL_Rect picture = pictureRect();
        SDL_Surface* shown =
            SDL_CreateRGBSurfaceWithFormat(0, picture.w, picture.h, 32, SDL_PIXELFORMAT_RGBA32);
        const bool read = captured_ && shown &&
                          SDL_RenderReadPixels(renderer_, &picture, SDL_PIXELFORMAT_RGBA32, shown->pixels,
                                               shown->pitch) == 0;
        if (read) SDL_SetSurfaceBlendMode(shown, SDL_BLENDMODE_NONE);
        if (!read || SDL_BlitScaled(shown, nullptr, captured_, nullptr) != 0) {
            logWarning("frame capture failed (%s)", SDL_GetError());
            SDL_FreeSurface(captured_);
            captured_ = nullptr;
        }
        SDL_FreeSurface(shown);
    }

    // Blending onto a transparent frame leaves colours multiplied by their coverage; a PNG holds
    // straight colours, so part-covered pixels are divided back before writing (opaque frames, the
    // game's screenshots, are written unchanged).
    static bool writePng(const SDL_Surface* frame, const std::string& path) {
        SDL_Surface* out =
            SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(frame), SDL_PIXELFORMAT_RGBA32, 0);
        if (!out) {
            logWarning("screenshot \"%s\" not written (%s)", path.c_str(), SDL_GetError());
            return false;
        }
        for (int y = 0; y < out->h; ++y) {
            auto* px = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
            for (int x = 0; x < out->w; ++x, px += 4) {
                const int a = px[3];
                if (a == 0 || a == 255) continue;
                for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::min(255, (px[c] * 255 + a / 2) / a));
            }
        }
        const bool ok = IMG_SavePNG(out, path.c_str()) == 0;
        if (!ok) logWarning("screenshot \"%s\" not written (%s)", path.c_str(), IMG_GetError());
        SDL_FreeSurface(out);
        return ok;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Surface* frame_;              // the off-screen target; null for a window
    SDL_Surface* captured_ = nullptr; // a window's last captured frame
    bool ownsVideo_;
    bool glWindow_;      // a window drawn by SDL's renderer for it (a GPU, or a GL rasteriser)
    bool surfaceWindow_; // a window shown through its surface, the picture drawn by the software renderer
    bool surfaceShown_ = false;           // the window's surface holds the whole picture on screen
    SDL_Surface* shownSurface_ = nullptr; // the window surface it was copied into (a resize makes another)
    bool partialRedraw_ = true;           // small changes drawn alone (false: every changed frame whole)
    bool directCopies_ = false;           // SDL's copies laid by the renderer itself (software, into frame_)
    int width_ = 0;                       // the picture
    int height_ = 0;
    int outputWidth_ = 0; // the window's drawable area (the frame itself off-screen)
    int outputHeight_ = 0;
    Letterbox box_;     // where the picture sits in the output
    Letterbox drawBox_; // where the shapes are drawn: box_ on a GPU window, the picture itself otherwise
    AffineTransform view_;
    std::unordered_set<Texture*> uploaded_;
    std::unordered_map<SDL_Texture*, Texture*> textureOf_; // the picture behind each copy
    std::map<StretchKey, Stretched> stretched_;            // stretched pictures of scaled copies
    std::unordered_map<uint64_t, bool> opaque_;            // pictures (by upload number) without transparency
    uint64_t frameNumber_ = 0;                             // frames ended
    std::unordered_map<SDL_Texture*, uint64_t> serials_;   // upload number of each copy
    uint64_t lastSerial_ = 0;
    FrameList list_;           // the frame being made
    FrameList shown_;          // the frame on screen (in the surface or canvas)
    bool shownValid_ = false;  // the surface or the window shows exactly shown_
    bool canvasValid_ = false; // the window's canvas holds exactly shown_
    size_t submitted_ = 0;     // batches of list_ already handed to SDL
    bool live_ = false;        // list_ is being drawn as it comes (a texture died mid-frame)
    SDL_Texture* canvas_ = nullptr;
    SDL_Texture* scratch_ = nullptr; // the software renderer's target for redrawing rectangles
    bool scratchFailed_ = false;
    int canvasW_ = 0;
    int canvasH_ = 0;
    bool canvasFailed_ = false;
    int lastDrawCalls_ = 0;
    // Steps per pixel at which the back end places vertices, so a shape that moved within one step
    // counts as unchanged: SDL's software renderer truncates to whole pixels; a GPU rasteriser places
    // them at fractions and filters pictures between texels, so any move counts (0: exact).
    float gridCells_ = 0.f;
    // SDL's software renderer: vertices at whole pixels, and a clipped scaled picture does not land
    // on exactly the pixels of an unclipped one, so its changed frames are drawn whole.
    bool software_ = false;
    FrameStats stats_;
    FrameStats lastStats_;
    std::string pendingScreenshot_;
};

} // namespace

namespace detail {

void releaseGpuCopy(Texture* texture, void* handle, void* owner) {
    for (SdlRenderer* renderer : liveRenderers()) {
        if (static_cast<void*>(renderer) == owner) {
            renderer->dropTexture(texture, static_cast<SDL_Texture*>(handle));
            return;
        }
    }
}

} // namespace detail

namespace {

// How the window's renderer is chosen: SDL_RENDER_DRIVER names one (software: the window surface;
// another: SDL's renderer of that name, as asked); without it, software when there is no graphics
// device to draw with (on Linux, no DRM node: GL would be Mesa's software rasteriser), else SDL's
// accelerated renderer unless it turns out to rasterise in software.
enum class WindowDrawing { Software, Accelerated, AcceleratedUnlessSoftware };

WindowDrawing windowDrawing() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && *driver)
        return std::strcmp(driver, "software") == 0 ? WindowDrawing::Software : WindowDrawing::Accelerated;
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
            return WindowDrawing::AcceleratedUnlessSoftware;
    }
    return WindowDrawing::Software;
#else
    return WindowDrawing::AcceleratedUnlessSoftware;
#endif
}

// True when an accelerated renderer is GL answered by a software rasteriser (Mesa's llvmpipe or
// softpipe, a remote desktop's GL): filling every pixel of the window through it costs more than SDL's
// own software renderer, and it cannot send the window a part of a frame.
bool rasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strcmp(info.name, "software") == 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (text.find(soft) != std::string::npos) return true;
    return false;
}

// The window shown through its surface: SDL's software renderer draws the picture into a frame of its
// own, copied into the window's surface. The window's framebuffer is plain memory sent to the display
// (SDL would otherwise make it a texture of a GL renderer). Null when the window has no surface.
std::unique_ptr<Renderer> createSurfaceWindow(SDL_Window* window, const Size& picture) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
        logWarning("the window has no surface to draw into (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, int(picture.width), int(picture.height), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (!renderer) {
        logWarning("no software renderer for the window (%s)", SDL_GetError());
        SDL_FreeSurface(frame);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(window, renderer, frame, true, picture);
}

} // namespace

double Renderer::clippedArea(const Vec2* points, int count, float width, float height) {
    if (!points || count < 3) return 0.0;
    // Wholly inside the frame (most shapes): nothing to clip.
    bool inside = true;
    for (int i = 0; i < count && inside; ++i)
        inside = points[i].x >= 0.f && points[i].x <= width && points[i].y >= 0.f && points[i].y <= height;
    if (inside) {
        double twice = 0.0;
        for (int i = 0; i < count; ++i) {
            const Vec2& a = points[i];
            const Vec2& b = points[(i + 1) % count];
            twice += double(a.x) * b.y - double(b.x) * a.y;
        }
        return std::fabs(twice) * 0.5;
    }
    std::vector<Vec2> poly(points, points + count);
    const auto atX = [](float x) {
        return [x](const Vec2& a, const Vec2& b) {
            const float t = (x - a.x) / (b.x - a.x);
            return Vec2(x, a.y + t * (b.y - a.y));
        };
    };
    const auto atY = [](float y) {
        return [y](const Vec2& a, const Vec2& b) {
            const float t = (y - a.y) / (b.y - a.y);
            return Vec2(a.x + t * (b.x - a.x), y);
        };
    };
    poly = clipEdge(
        poly, [](const Vec2& p) { return p.x >= 0.f; }, atX(0.f));
    poly = clipEdge(
        poly, [width](const Vec2& p) { return p.x <= width; }, atX(width));
    poly = clipEdge(
        poly, [](const Vec2& p) { return p.y >= 0.f; }, atY(0.f));
    poly = clipEdge(
        poly, [height](const Vec2& p) { return p.y <= height; }, atY(height));
    double twice = 0.0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(twice) * 0.5;
}

AffineTransform Renderer::makeViewTransform(float frameHeight, float scaleX, float scaleY, float offsetX,
                                            float offsetY) {
    AffineTransform t;
    t.a = scaleX;
    t.d = -scaleY;
    t.tx = offsetX;
    t.ty = frameHeight - offsetY;
    return t;
}

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, int width, int height) {
    WindowPlacement placement;
    placement.width = width;
    placement.height = height;
    return createWindow(title, Size(float(width), float(height)), placement);
}

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, const Size& picture,
                                                 const WindowPlacement& placement) {
    const int width = placement.width, height = placement.height;
    if (width <= 0 || height <= 0 || !(picture.width >= 1.f) || !(picture.height >= 1.f)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("no video: %s", SDL_GetError());
        return nullptr;
    }
    const int x = placement.hasPosition ? placement.x : int(SDL_WINDOWPOS_CENTERED);
    const int y = placement.hasPosition ? placement.y : int(SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!window) {
        logError("window %d x %d cannot be opened: %s", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The smallest window still shows the picture at a readable size.
    SDL_SetWindowMinimumSize(window, std::max(1, int(picture.width) / 4),
                             std::max(1, int(picture.height) / 4));
    const WindowDrawing drawing = windowDrawing();
    bool software = drawing == WindowDrawing::Software;
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        // No vsync flag: the director paces frames at 60 a second whatever the display's refresh rate.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer && drawing == WindowDrawing::AcceleratedUnlessSoftware &&
            rasterisesInSoftware(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            software = true;
        }
    }
    if (software || !renderer) {
        if (auto surfaceWindow = createSurfaceWindow(window, picture)) return surfaceWindow;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        logError("no renderer for the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(window, renderer, nullptr, true, picture);
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!frame) {
        logError("off-screen frame %d x %d cannot be made: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    if (!renderer) {
        logError("off-screen renderer cannot be made: %s", SDL_GetError());
        SDL_FreeSurface(frame);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(nullptr, renderer, frame, false);
}

} // namespace eng
