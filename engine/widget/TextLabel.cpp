/*
 * Wraps two kinds of text node as widgets that size themselves. In TextLabel the setters store a
 * value, pass it to the inner label where needed and end in relayout, which sets the wrapping, the
 * widget's size and the label's place. AtlasLabel has no inner node until setProperty makes one,
 * and then takes its size from it.
 */
#include "widget/TextLabel.h"

#include "scene/Label.h"
#include "scene/LabelAtlas.h"

namespace eng {

TextLabel* TextLabel::create() {
    auto* label = new TextLabel;
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool TextLabel::init() {
    if (!Widget::init()) return false;
    label_ = Label::create(text_, font_, fontSize_, Size(), align_);
    if (!label_) return false;
    addRenderer(label_);
    relayout();
    return true;
}

void TextLabel::setText(const std::string& text) {
    text_ = text;
    label_->setString(text);
    relayout();
}

void TextLabel::setFontName(const std::string& fontFile) {
    font_ = fontFile;
    label_->setFontName(fontFile);
    relayout();
}

void TextLabel::setFontSize(float size) {
    fontSize_ = size;
    label_->setFontSize(size);
    relayout();
}

void TextLabel::setTextAreaSize(const Size& area) {
    area_ = area;
    relayout();
}

void TextLabel::setTextHorizontalAlignment(TextAlign align) {
    align_ = align;
    label_->setHorizontalAlignment(align);
    relayout();
}

void TextLabel::onSizeChanged() {
    // A size set from outside is undone by a fresh layout, while laying_ stops relayout's own size
    // changes from starting another.
    if (!laying_) relayout();
}

void TextLabel::relayout() {
    if (!label_) return;
    laying_ = true;
    // Both sides must be above 0; an area of 200 by 0 counts as none.
    const bool hasArea = area_.width > 0.f && area_.height > 0.f;
    label_->setDimensions(hasArea ? Size(area_.width, 0.f) : Size());
    if (hasArea) {
        setContentSize(area_);
        // Lines start at the top of the area, placed left, centre or right.
        const float ax = align_ == TextAlign::Left ? 0.f : (align_ == TextAlign::Right ? 1.f : 0.5f);
        // Anchor and position use the same fraction: in an area 200 wide, Right puts the label's
        // right edge at x 200 and Center its middle at 100.
        label_->setAnchorPoint(Vec2(ax, 1.f));
        label_->setPosition(Vec2(area_.width * ax, area_.height));
    } else {
        setContentSize(label_->getContentSize());
        label_->setAnchorPoint(Vec2(0.5f, 0.5f));
        label_->setPosition(Vec2(contentSize_.width * 0.5f, contentSize_.height * 0.5f));
    }
    laying_ = false;
}

AtlasLabel* AtlasLabel::create() {
    auto* label = new AtlasLabel;
    label->init();
    label->autorelease();
    return label;
}

void AtlasLabel::setProperty(const std::string& text, const std::string& atlasFile, int glyphWidth,
                             int glyphHeight, const std::string& startChar) {
    if (atlas_) {
        removeRenderer(atlas_);
        // Cleared at once, so a failed creation below leaves null and setStringValue then only
        // stores its text.
        atlas_ = nullptr;
    }
    text_ = text;
    // Only the first byte counts, and the cast keeps bytes above 127 from turning negative; "0"
    // gives 48.
    const int first = startChar.empty() ? 0 : static_cast<unsigned char>(startChar[0]);
    atlas_ = LabelAtlas::create(text, atlasFile, glyphWidth, glyphHeight, first);
    if (!atlas_) {
        setContentSize(Size());
        return;
    }
    atlas_->setAnchorPoint(Vec2(0.f, 0.f));
    addRenderer(atlas_);
    setContentSize(atlas_->getContentSize());
}

void AtlasLabel::setStringValue(const std::string& text) {
    text_ = text;
    if (!atlas_) return;
    atlas_->setString(text);
    setContentSize(atlas_->getContentSize());
}

void AtlasLabel::onSizeChanged() {
    // The atlas sits at the widget's bottom-left corner; the widget's size is the text's.
    if (atlas_) atlas_->setPosition(Vec2());
}

} // namespace eng
