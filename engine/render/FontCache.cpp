// Text through SDL2_ttf. Fonts stay open by (file, pixel size): labels re-render whenever their text
// changes (scores, counters), and reopening a font file each time would be the slow part.
#include "render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/Texture.h"

namespace eng {

namespace {

// Sizes outside this range are not text anyone can read; clamping also keeps the float-to-int
// conversions defined for garbage sizes coming from layout files.
constexpr float kMinPixelSize = 1.f;
constexpr float kMaxPixelSize = 512.f;
constexpr float kMaxWrapWidth = 16384.f;

// What renderText gives when there is nothing to draw: one transparent pixel.
Texture* emptyTextTexture() {
    const unsigned char clear[4] = {0, 0, 0, 0};
    return Texture::createFromPixels(1, 1, clear);
}

int toPixelSize(float fontSize) {
    if (!(fontSize >= kMinPixelSize)) return int(kMinPixelSize); // also catches NaN
    if (fontSize > kMaxPixelSize) return int(kMaxPixelSize);
    return int(std::lround(fontSize));
}

Uint32 toWrapWidth(float maxWidth) {
    if (!(maxWidth > 0.f)) return 0; // 0: break at '\n' only
    if (maxWidth > kMaxWrapWidth) return Uint32(kMaxWrapWidth);
    return Uint32(std::lround(std::max(1.f, maxWidth)));
}

int toTtfAlign(TextAlign align) {
    switch (align) {
    case TextAlign::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

} // namespace

struct FontCache::Impl {
    bool ttfStarted = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts; // by (full path, pixel size)

    // The open font for a relative resource name, or null when it is missing or unreadable.
    TTF_Font* find(const std::string& relative, int pixelSize) {
        const std::string fullPath = FileUtils::getInstance().fullPathForFilename(relative);
        if (fullPath.empty()) return nullptr;
        auto key = std::make_pair(fullPath, pixelSize);
        auto found = fonts.find(key);
        if (found != fonts.end()) return found->second;
        TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pixelSize);
        if (!font) {
            logWarningOnce("font-open:" + relative, "font \"%s\" cannot be opened (%s)", relative.c_str(),
                           TTF_GetError());
            return nullptr;
        }
        fonts.emplace(std::move(key), font);
        return font;
    }
};

FontCache& FontCache::getInstance() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() {
    clear();
    if (impl_ && impl_->ttfStarted) TTF_Quit();
    delete impl_;
}

void FontCache::clear() {
    if (!impl_) return;
    for (auto& entry : impl_->fonts) TTF_CloseFont(entry.second);
    impl_->fonts.clear();
}

Texture* FontCache::renderText(const std::string& fontFile, float fontSize, const std::string& text,
                               float maxWidth, TextAlign align) {
    if (!impl_) impl_ = new Impl();
    if (text.empty()) return emptyTextTexture();
    if (!impl_->ttfStarted) {
        if (TTF_Init() != 0) {
            logWarningOnce("font-init", "text cannot be drawn: TTF_Init failed (%s)", TTF_GetError());
            return emptyTextTexture();
        }
        impl_->ttfStarted = true;
    }

    const int pixelSize = toPixelSize(fontSize);
    const std::string name = fontFile.empty() ? std::string(kDefaultFont) : fontFile;
    TTF_Font* font = impl_->find(name, pixelSize);
    if (!font && name != kDefaultFont) {
        logWarningOnce("font:" + name, "font \"%s\" not found; using \"%s\"", name.c_str(), kDefaultFont);
        font = impl_->find(kDefaultFont, pixelSize);
    }
    if (!font) {
        logWarningOnce(std::string("font:") + kDefaultFont,
                       "default font \"%s\" not found; text is not drawn", kDefaultFont);
        return emptyTextTexture();
    }

    TTF_SetFontWrappedAlign(font, toTtfAlign(align));
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, toWrapWidth(maxWidth));
    if (!rendered) return emptyTextTexture(); // nothing visible (only line breaks, say)
    Texture* texture = Texture::createFromSurface(rendered);
    SDL_FreeSurface(rendered);
    return texture ? texture : emptyTextTexture();
}

} // namespace eng
