/*
 * Shows a string as a sprite whose texture is the rendered text. Each setter stores a changed
 * value and calls render(), which asks FontCache for a picture made from the current fields; an
 * equal value returns early, so repeating the same text costs one comparison.
 */
#include "scene/Label.h"

#include "render/Texture.h"

namespace eng {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextAlign align) {
    Label* label = new Label;
    if (!label->initWithString(text, fontFile, fontSize, dimensions, align)) {
        // The label has not been autoreleased yet, so no pool refers to it and it is deleted
        // directly.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithString(const std::string& text, const std::string& fontFile, float fontSize,
                           const Size& dimensions, TextAlign align) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    align_ = align;
    // The fields are assigned directly so that one render covers all five; the setters could
    // render once per changed value.
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    render();
}

void Label::setFontName(const std::string& fontFile) {
    if (fontFile == fontFile_) return;
    fontFile_ = fontFile;
    render();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    render();
}

void Label::setHorizontalAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    render();
}

void Label::render() {
    if (text_.empty()) {
        // Nothing to show: no texture and no size, so layout code sees an empty label as empty.
        setTexture(nullptr);
        return;
    }
    // Only the width is passed on; the height in dimensions_ does not shape the picture.
    setTexture(FontCache::getInstance().renderText(fontFile_, fontSize_, text_, dimensions_.width, align_));
}

} // namespace eng
