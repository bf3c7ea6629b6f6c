// Text widgets: a TTF text label and a label drawn from a digit atlas.
#pragma once

#include <string>

#include "render/FontCache.h"
#include "widget/Widget.h"

namespace eng {

class Label;
class LabelAtlas;

/// Text in a TTF font, tinted by the widget colour. Without an area the widget takes the text's size;
/// with an area (width and height above 0) it keeps the area's size, wraps lines at its width, aligns
/// them by the horizontal alignment and starts at its top.
class TextLabel : public Widget {
public:
    /// A new, autoreleased label (empty text, default font, size 20).
    static TextLabel* create();

    /// Changes the text.
    void setText(const std::string& text);
    /// The text shown.
    const std::string& getStringValue() const { return text_; }
    /// Changes the font (relative resource path; empty: the default font).
    void setFontName(const std::string& fontFile);
    /// The font file (empty: the default font).
    const std::string& getFontName() const { return font_; }
    /// Changes the font size in design units.
    void setFontSize(float size);
    /// The font size in design units.
    float getFontSize() const { return fontSize_; }
    /// Sets the text area in design units ((0,0): none, the widget fits the text).
    void setTextAreaSize(const Size& area);
    /// The text area ((0,0): none).
    const Size& getTextAreaSize() const { return area_; }
    /// How lines are placed in the area.
    void setTextHorizontalAlignment(TextAlign align);
    /// How lines are placed.
    TextAlign getTextHorizontalAlignment() const { return align_; }
    /// The inner label node.
    Label* getLabel() const { return label_; }

    /// Adds the inner label.
    bool init() override;

protected:
    TextLabel() = default;
    void onSizeChanged() override;

private:
    void relayout();

    Label* label_ = nullptr;
    std::string text_;
    std::string font_;
    float fontSize_ = 20.f;
    Size area_;
    TextAlign align_ = TextAlign::Center;
    bool laying_ = false;
};

/// Text drawn from a picture of fixed-size glyphs (digits and a few signs); the widget takes the
/// text's size.
class AtlasLabel : public Widget {
public:
    /// A new, autoreleased atlas label with nothing set.
    static AtlasLabel* create();

    /// Sets the text, the atlas picture (relative resource name), the glyph size in pixels and the
    /// character of the atlas's first cell. Glyph sizes that are not positive leave the label empty.
    void setProperty(const std::string& text, const std::string& atlasFile, int glyphWidth, int glyphHeight,
                     const std::string& startChar);
    /// Changes the text.
    void setStringValue(const std::string& text);
    /// The text shown.
    const std::string& getStringValue() const { return text_; }
    /// The inner atlas label node, or null before a valid `setProperty`.
    LabelAtlas* getLabelAtlas() const { return atlas_; }

protected:
    AtlasLabel() = default;
    void onSizeChanged() override;

private:
    LabelAtlas* atlas_ = nullptr;
    std::string text_;
};

} // namespace eng
