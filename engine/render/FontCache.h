// Text rendered into textures with the TTF fonts we ship.
#pragma once

#include <string>

namespace eng {

class Texture;

enum class TextAlign { Left, Center, Right };

class FontCache {
public:
    /// The font used when a label names none (a relative resource path).
    static constexpr const char* kDefaultFont = "fonts/Comfortaa-Bold.ttf";

    /// The process-wide font cache.
    static FontCache& getInstance();
    /// Renders UTF-8 text in white (labels tint it when drawn) with the TTF font at a relative resource
    /// path (empty: the default font) and a size in design units. Lines split at '\n'; when
    /// `maxWidth` > 0 lines wrap at that width. Returns an autoreleased texture; never null (empty text
    /// gives a 1 x 1 transparent texture; a missing font falls back to the default and warns once).
    Texture* renderText(const std::string& fontFile, float fontSize, const std::string& text,
                        float maxWidth = 0.f, TextAlign align = TextAlign::Center);
    /// Closes every opened font.
    void clear();

private:
    FontCache() = default;
    ~FontCache();
    struct Impl;
    Impl* impl_ = nullptr;
};

} // namespace eng
