// Text drawn with a TTF font.
#pragma once

#include <string>

#include "render/FontCache.h"
#include "scene/Sprite.h"

namespace eng {

/// A line (or block) of text rendered through the font cache into a texture, in white, and tinted by
/// the node colour when drawn. The text is rendered again only when the text, font, size, wrap width or
/// alignment changes. The content size is the rendered text's size ((0,0) for empty text). The default
/// anchor is the centre.
class Label : public Sprite {
public:
    /// A new, autoreleased label. `fontFile` is a relative resource path (empty: the default font),
    /// `fontSize` in design units; `dimensions.width` > 0 wraps lines at that width; `align` places lines.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions = Size(), TextAlign align = TextAlign::Center);
    /// Sets everything and renders the text.
    bool initWithString(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextAlign align);

    /// Changes the text (nothing is rendered when it is unchanged).
    void setString(const std::string& text);
    /// The text.
    const std::string& getString() const { return text_; }
    /// Changes the font size in design units.
    void setFontSize(float size);
    /// The font size in design units.
    float getFontSize() const { return fontSize_; }
    /// Changes the font (relative resource path; empty: the default font).
    void setFontName(const std::string& fontFile);
    /// The font file (empty: the default font).
    const std::string& getFontName() const { return fontFile_; }
    /// Changes the wrap width (`dimensions.width`; 0 means no wrapping).
    void setDimensions(const Size& dimensions);
    /// The wrap dimensions.
    const Size& getDimensions() const { return dimensions_; }
    /// Changes how lines are aligned against each other.
    void setHorizontalAlignment(TextAlign align);
    /// How lines are aligned.
    TextAlign getHorizontalAlignment() const { return align_; }

protected:
    Label() = default;

private:
    void render();
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0.f;
    Size dimensions_;
    TextAlign align_ = TextAlign::Center;
};

} // namespace eng
