// The SDL2 back end. Both kinds of renderer draw everything through SDL_RenderGeometry; the off-screen
// one renders into a plain RGBA surface with SDL's software renderer, so headless runs need no video
// device. Consecutive draws that share a texture are merged into one geometry call, in order.
#include "render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "base/Log.h"
#include "render/GpuCopy.h"
#include "render/Letterbox.h"
#include "render/Texture.h"

namespace eng {

namespace {

// Batches are cut at this many vertices to keep one call's buffers modest.
constexpr size_t kMaxBatchVertices = 65536;

class SdlRenderer;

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
        : window_(window), renderer_(renderer), frame_(frame), ownsVideo_(ownsVideo) {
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
        liveRenderers().push_back(this);
    }

    ~SdlRenderer() override {
        verts_.clear();
        indices_.clear();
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
    void setViewTransform(const AffineTransform& designToPixels) override { view_ = designToPixels; }
    const AffineTransform& getViewTransform() const override { return view_; }

    void beginFrame(const Color4B& clear) override {
        flush();
        drawCalls_ = 0;
        stats_ = FrameStats();
        updateLetterbox();
        // The clear fills the whole output, bars included; drawing then keeps inside the picture.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        if (window_) {
            const SDL_Rect picture = pictureRect();
            SDL_RenderSetClipRect(renderer_, &picture);
        }
    }

    void endFrame() override {
        flush();
        lastDrawCalls_ = drawCalls_;
        stats_.drawCalls = drawCalls_;
        stats_.overdraw = width_ > 0 && height_ > 0 ? stats_.pixelsCovered / (double(width_) * height_) : 0.0;
        lastStats_ = stats_;
        SDL_RenderFlush(renderer_);
        if (!window_) {
            if (!pendingScreenshot_.empty()) writePng(frame_, pendingScreenshot_);
        } else {
            if (!pendingScreenshot_.empty()) {
                // The back buffer is undefined once presented, so the copy is taken now.
                captureWindowFrame();
                if (captured_) writePng(captured_, pendingScreenshot_);
            }
            SDL_RenderPresent(renderer_);
        }
        pendingScreenshot_.clear();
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

        startBatch(gpu, size_t(vertexCount));
        const int base = int(verts_.size());
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& v = vertices[i];
            verts_.push_back(SDL_Vertex{toPixels(v.position), toSdl(v.color), {v.texCoord.x, v.texCoord.y}});
        }
        for (int i = 0; i < count; ++i) indices_.push_back(base + (indices ? indices[i] : i));
        for (int i = 0; i + 2 < count; i += 3) {
            Vec2 tri[3];
            for (int k = 0; k < 3; ++k) {
                const int vertex = base + (indices ? indices[i + k] : i + k);
                const SDL_FPoint& p = verts_[static_cast<size_t>(vertex)].position;
                tri[k] = Vec2(p.x, p.y);
            }
            stats_.pixelsCovered += clippedArea(tri, 3, float(width_), float(height_));
        }
        stats_.triangles += count / 3;
    }

    bool saveScreenshot(const std::string& path) override {
        const SDL_Surface* frame = window_ ? captured_ : frame_;
        if (!frame) {
            logWarning("screenshot \"%s\" not written: no frame was captured", path.c_str());
            return false;
        }
        return writePng(frame, path);
    }

    void requestScreenshot(const std::string& path) override { pendingScreenshot_ = path; }

    Color4B readPixel(int x, int y) const override { return pixelOf(window_ ? captured_ : frame_, x, y); }

    int getLastFrameDrawCalls() const override { return lastDrawCalls_; }
    FrameStats getLastFrameStats() const override { return lastStats_; }

    // Frees this renderer's copy of a texture (the texture has already forgotten it).
    void dropTexture(Texture* texture, SDL_Texture* gpu) {
        if (gpu == batchTexture_ && !indices_.empty()) flush();
        if (gpu == batchTexture_) batchTexture_ = nullptr;
        uploaded_.erase(texture);
        SDL_DestroyTexture(gpu);
    }

private:
    SDL_FPoint toPixels(const Vec2& p) const {
        const Vec2 q = box_.toOutput(view_.apply(p));
        return SDL_FPoint{q.x, q.y};
    }

    // Follows the window's size: the picture fitted into the output. An off-screen frame is its own
    // output.
    void updateLetterbox() {
        int w = width_, h = height_;
        if (window_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        outputWidth_ = w;
        outputHeight_ = h;
        box_ = fitLetterbox(Size(float(width_), float(height_)), Size(float(w), float(h)));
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
            left = left && p[i].x < box_.offsetX;
            right = right && p[i].x > box_.offsetX + float(width_) * box_.scale;
            above = above && p[i].y < box_.offsetY;
            below = below && p[i].y > box_.offsetY + float(height_) * box_.scale;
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

    // Makes the pending batch the one for `gpu` with room for `extra` more vertices.
    void startBatch(SDL_Texture* gpu, size_t extra) {
        if (!indices_.empty() && (gpu != batchTexture_ || verts_.size() + extra > kMaxBatchVertices)) flush();
        batchTexture_ = gpu;
    }

    void appendQuad(SDL_Texture* gpu, const SDL_FPoint pixels[4], const SDL_FPoint uv[4], SDL_Color color) {
        startBatch(gpu, 4);
        const int base = int(verts_.size());
        for (int i = 0; i < 4; ++i) verts_.push_back(SDL_Vertex{pixels[i], color, uv[i]});
        // Split along the bottom-right to top-left diagonal. SDL 2.26's software renderer turns an
        // axis-aligned quad split the other way into a copy of a single texel.
        for (int i : {0, 1, 3, 1, 2, 3}) indices_.push_back(base + i);
    }

    void flush() {
        if (!indices_.empty()) {
            SDL_RenderGeometry(renderer_, batchTexture_, verts_.data(), int(verts_.size()), indices_.data(),
                               int(indices_.size()));
            ++drawCalls_;
        }
        verts_.clear();
        indices_.clear();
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
    int width_ = 0; // the picture
    int height_ = 0;
    int outputWidth_ = 0; // the window's drawable area (the frame itself off-screen)
    int outputHeight_ = 0;
    Letterbox box_;
    AffineTransform view_;
    std::unordered_set<Texture*> uploaded_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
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

double Renderer::clippedArea(const Vec2* points, int count, float width, float height) {
    if (!points || count < 3) return 0.0;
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
    // No vsync flag: the director paces frames at 60 a second whatever the display's refresh rate.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
