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
    /// Loads a PNG or JPEG from an absolute file path; null when it cannot be read.
    static Texture* createFromFile(const std::string& fullPath);
    /// Wraps RGBA8 pixels (row-major, top row first); the data is copied.
    static Texture* createFromPixels(int width, int height, const void* rgba);
    /// The visible magenta-and-black checkerboard drawn in place of a missing picture.
    static Texture* createPlaceholder();

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in design units (one pixel of the picture is one design unit).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    /// The key it is cached under (the relative resource name), empty if uncached.
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }
    bool isPlaceholder() const { return placeholder_; }

    /// Back-end data: an SDL_Surface* holding the pixels, and the GPU copy made by the renderer.
    void* surface() const { return surface_; }
    void* gpuHandle() const { return gpu_; }
    void setGpuHandle(void* handle, void* owner);
    void* gpuOwner() const { return gpuOwner_; }

private:
    Texture() = default;
    int width_ = 0;
    int height_ = 0;
    std::string key_;
    bool placeholder_ = false;
    void* surface_ = nullptr;
    void* gpu_ = nullptr;
    void* gpuOwner_ = nullptr;
};

} // namespace eng
