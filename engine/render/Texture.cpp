// Pictures held as RGBA surfaces in memory; the GPU copy belongs to whichever renderer drew it last.
#include "render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "render/GpuCopy.h"

namespace eng {

namespace {

// Side of the placeholder and of one of its squares, in pixels.
constexpr int kPlaceholderSide = 64;
constexpr int kPlaceholderCell = 8;

// A copy of `surface` in SDL_PIXELFORMAT_RGBA32 (bytes R, G, B, A in memory), or null.
SDL_Surface* toRgba(SDL_Surface* surface) {
    if (!surface) return nullptr;
    return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
}

} // namespace

Texture::~Texture() {
    // Hands the GPU copy back to its renderer first: that renderer may still be drawing.
    setGpuHandle(nullptr, nullptr);
    SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

Texture* Texture::adoptSurface(void* rgbaSurface) {
    auto* surface = static_cast<SDL_Surface*>(rgbaSurface);
    if (!surface) return nullptr;
    auto* texture = new Texture();
    texture->surface_ = surface;
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    texture->autorelease();
    return texture;
}

Texture* Texture::createFromFile(const std::string& fullPath) {
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) return nullptr;
    // A PNG with alpha is read as RGBA already: kept as it is, with no second copy on the way.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(loaded) &&
        loaded->pitch == loaded->w * 4)
        return adoptSurface(loaded);
    SDL_Surface* rgba = toRgba(loaded);
    SDL_FreeSurface(loaded);
    return adoptSurface(rgba);
}

Texture* Texture::createFromSurface(void* sdlSurface) {
    return adoptSurface(toRgba(static_cast<SDL_Surface*>(sdlSurface)));
}

Texture* Texture::createFromPixels(int width, int height, const void* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const auto* source = static_cast<const unsigned char*>(rgba);
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<unsigned char*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    source + size_t(y) * rowBytes, rowBytes);
    }
    return adoptSurface(surface);
}

Texture* Texture::createPlaceholder() {
    unsigned char pixels[kPlaceholderSide * kPlaceholderSide * 4];
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            const bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            unsigned char* p = pixels + (y * kPlaceholderSide + x) * 4;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    Texture* texture = createFromPixels(kPlaceholderSide, kPlaceholderSide, pixels);
    if (texture) texture->placeholder_ = true;
    return texture;
}

Texture* Texture::getPlaceholder() {
    // One checkerboard for the whole process. It is never freed: textures may be released during
    // static destruction, and this one must outlive every user of it.
    static Texture* shared = [] {
        Texture* texture = createPlaceholder();
        texture->retain();
        return texture;
    }();
    return shared;
}

Color4B Texture::getPixel(int x, int y) const {
    const auto* surface = static_cast<const SDL_Surface*>(surface_);
    if (!surface || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const auto* p = static_cast<const unsigned char*>(surface->pixels) + size_t(y) * size_t(surface->pitch) +
                    size_t(x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Texture::setGpuHandle(void* handle, void* owner) {
    if (gpu_ && (gpu_ != handle || gpuOwner_ != owner)) {
        void* oldHandle = gpu_;
        void* oldOwner = gpuOwner_;
        gpu_ = nullptr;
        gpuOwner_ = nullptr;
        detail::releaseGpuCopy(this, oldHandle, oldOwner);
    }
    gpu_ = handle;
    gpuOwner_ = owner;
}

} // namespace eng
