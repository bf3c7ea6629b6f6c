/*
 * Draws a panel's background from two renderers: a colour fill made once in `init`, and a picture
 * node rebuilt whenever a file is set. The colour settings live in the fill itself and are read at
 * each draw, so those setters need `init` to have run. The picture settings are kept in the panel,
 * because its node may not exist yet. `onSizeChanged` keeps both at the panel's size.
 */
#include "widget/Layout.h"

#include "render/Renderer.h"
#include "scene/Sprite.h"
#include "widget/PictureNode.h"

namespace eng {

// The solid colour behind a panel's picture and children. It keeps its own colour so that tinting the
// panel (which tints its pictures) leaves the fill alone.
class Layout::Fill : public Node {
public:
    static Fill* create() {
        auto* fill = new Fill;
        fill->init();
        fill->autorelease();
        return fill;
    }
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override {
        if (type != LayoutBackGroundColorType::SOLID) return;
        // The two opacities multiply: a cascaded 0.5 with a fill opacity of 128 gives about 0.25.
        const float alpha = opacity * (float(fillOpacity) / 255.f);
        if (alpha <= 0.f) return;
        const float w = contentSize_.width;
        const float h = contentSize_.height;
        // Each corner is transformed by itself, so the quad follows a rotated or skewed panel. The
        // order runs around the rectangle from its origin.
        const Vec2 corners[4] = {transform.apply(Vec2(0.f, 0.f)), transform.apply(Vec2(w, 0.f)),
                                 transform.apply(Vec2(w, h)), transform.apply(Vec2(0.f, h))};
        renderer.drawSolidQuad(corners, tintWithOpacity(fillColor, alpha));
    }
    LayoutBackGroundColorType type = LayoutBackGroundColorType::NONE;
    Color3B fillColor;
    uint8_t fillOpacity = 255;
};

Layout* Layout::create() {
    auto* layout = new Layout;
    layout->init();
    layout->autorelease();
    return layout;
}

Layout::Layout() {
    anchorPoint_ = Vec2(0.f, 0.f);
}

bool Layout::init() {
    if (!Widget::init()) return false;
    fill_ = Fill::create();
    addRenderer(fill_);
    // The fill did not exist during `Widget::init`, so it is given the panel's size here.
    onSizeChanged();
    return true;
}

void Layout::setBackGroundColorType(LayoutBackGroundColorType type) {
    fill_->type = type;
}

LayoutBackGroundColorType Layout::getBackGroundColorType() const {
    return fill_->type;
}

void Layout::setBackGroundColor(const Color3B& color) {
    fill_->fillColor = color;
}

const Color3B& Layout::getBackGroundColor() const {
    return fill_->fillColor;
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    fill_->fillOpacity = opacity;
}

uint8_t Layout::getBackGroundColorOpacity() const {
    return fill_->fillOpacity;
}

void Layout::setBackGroundImage(const std::string& file) {
    if (backImage_) {
        removeRenderer(backImage_);
        backImage_ = nullptr;
    }
    backImageFile_ = file;
    // The old node is already gone and the stored name is empty, so this clears the picture and
    // leaves the colour fill as it was.
    if (file.empty()) return;
    backImage_ = PictureNode::create(loadPicture(file));
    // Applies the stored slicing, so `setBackGroundImageScale9Enabled` works before or after a
    // picture is set and survives a change of picture.
    backImage_->setScale9Enabled(backScale9_);
    backImage_->setCapInsets(backInsets_);
    addRenderer(backImage_); // arrives after the fill, so it is drawn over it
    onSizeChanged();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled, const Rect& capInsets) {
    backScale9_ = enabled;
    backInsets_ = capInsets;
    if (backImage_) {
        backImage_->setScale9Enabled(enabled);
        backImage_->setCapInsets(capInsets);
    }
}

void Layout::onSizeChanged() {
    // Either node may be null: the fill before `init` creates it, the picture whenever no file is
    // set.
    if (fill_) fill_->setContentSize(contentSize_);
    if (backImage_) backImage_->setContentSize(contentSize_);
}

} // namespace eng
