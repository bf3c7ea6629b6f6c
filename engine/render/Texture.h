// A picture loaded into memory, ready to be drawn by the renderer.
#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"

namespace eng {

/// Pixels of one picture (RGBA). Pixels are loaded on creation; the renderer makes its GPU copy
/// lazily on first draw, so textures can be made before any window exists (tests, preload).
class Texture : public Ref {
public:
    ~Texture() override;
    /// Loads a PNG or JPEG from an absolute file path; null when it cannot be read. Like every
    /// `create`, the texture is autoreleased.
    static Texture* createFromFile(const std::string& fullPath);
    /// Wraps RGBA8 pixels (row-major, top row first); the data is copied. Null for an empty size.
    static Texture* createFromPixels(int width, int height, const void* rgba);
    /// Copies any SDL_Surface* (converted to RGBA); the caller keeps and frees its surface. Null on failure.
    static Texture* createFromSurface(void* sdlSurface);
    /// The visible magenta-and-black checkerboard (64 x 64 pixels) drawn in place of a missing picture.
    static Texture* createPlaceholder();
    /// The one placeholder shared by everything that lacks a picture; lives as long as the process.
    static Texture* getPlaceholder();

    /// Width of the picture in pixels.
    int getPixelsWide() const { return width_; }
    /// Height of the picture in pixels.
    int getPixelsHigh() const { return height_; }
    /// Size in design units (one pixel of the picture is one design unit).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    /// The key it is cached under (the relative resource name), empty if uncached.
    const std::string& getKey() const { return key_; }
    /// Sets the key it is cached under (the texture cache does this).
    void setKey(const std::string& key) { key_ = key; }
    /// True for the checkerboard that stands in for a missing picture.
    bool isPlaceholder() const { return placeholder_; }
    /// Colour of one pixel (origin top left); transparent black outside the picture.
    Color4B getPixel(int x, int y) const;

    /// Back-end data: an SDL_Surface* holding the pixels, and the GPU copy made by the renderer.
    void* surface() const { return surface_; }
    /// The GPU copy made by the renderer, or null before the first draw.
    void* gpuHandle() const { return gpu_; }
    /// Records the GPU copy made by the renderer `owner`; a different copy held before is handed back
    /// to the renderer that made it, which frees it.
    void setGpuHandle(void* handle, void* owner);
    /// The renderer that made the GPU copy, or null.
    void* gpuOwner() const { return gpuOwner_; }

private:
    Texture() = default;
    /// Wraps an RGBA32 SDL_Surface* that the texture then owns (autoreleased; null stays null).
    static Texture* adoptSurface(void* rgbaSurface);
    int width_ = 0;
    int height_ = 0;
    std::string key_;
    bool placeholder_ = false;
    void* surface_ = nullptr;
    void* gpu_ = nullptr;
    void* gpuOwner_ = nullptr;
};

} // namespace eng
