/*
 * Lays out a bar, a fill and a thumb from one percent value, and turns touches into that value.
 * Presses and drags both go through follow, which converts the point to a percent, stores it and
 * then tells the listener. Setters and texture loads refresh the pictures through onSizeChanged,
 * which skips those not loaded.
 */
#include "widget/Slider.h"

#include <algorithm>
#include <cmath>

#include "render/Texture.h"
#include "widget/PictureNode.h"

namespace eng {

namespace {

// Drawing order of the slider's pictures, above kRendererZOrder.
enum PictureLayer { kBarLayer, kProgressLayer, kThumbLayer };

} // namespace

Slider* Slider::create() {
    auto* slider = new Slider;
    slider->init();
    slider->autorelease();
    return slider;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    touchEnabled_ = true;
    return true;
}

// The slot is passed by reference and stays null when no texture comes back, so callers test it
// before use.
void Slider::replace(PictureNode*& slot, const std::string& file) {
    if (slot) {
        removeRenderer(slot);
        slot = nullptr;
    }
    Texture* texture = loadPicture(file);
    if (!texture) return;
    slot = PictureNode::create(texture);
    addRenderer(slot);
}

void Slider::loadBarTexture(const std::string& file) {
    replace(bar_, file);
    if (bar_) reorderChild(bar_, kRendererZOrder + kBarLayer);
    if (bar_ && !bar_->getTexture()->isPlaceholder()) {
        setContentSize(bar_->getTextureSize());
    } else {
        onSizeChanged();
    }
}

void Slider::loadProgressBarTexture(const std::string& file) {
    replace(progress_, file);
    if (progress_) reorderChild(progress_, kRendererZOrder + kProgressLayer);
    onSizeChanged();
}

void Slider::loadThumbTexture(const std::string& file) {
    replace(thumb_, file);
    if (thumb_) {
        reorderChild(thumb_, kRendererZOrder + kThumbLayer);
        // The centred anchor makes the position set in onSizeChanged the thumb's middle, so at 0
        // percent half of it lies left of the bar.
        thumb_->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    onSizeChanged();
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    onSizeChanged();
}

int Slider::percentAt(const Vec2& worldPoint) const {
    if (contentSize_.width <= 0.f) return 0;
    const float fraction = std::clamp(convertToNodeSpace(worldPoint).x / contentSize_.width, 0.f, 1.f);
    // On a bar 300 wide, x = 200 gives 66.7 and so 67.
    return int(std::lround(fraction * 100.f));
}

void Slider::onSizeChanged() {
    const float fraction = float(percent_) / 100.f;
    if (bar_) bar_->setContentSize(contentSize_);
    if (progress_) {
        progress_->setContentSize(contentSize_);
        progress_->setCrop(fraction, true);
    }
    if (thumb_) thumb_->setPosition(Vec2(contentSize_.width * fraction, contentSize_.height * 0.5f));
}

void Slider::onPressed(const Vec2& worldPoint) {
    follow(worldPoint);
}

void Slider::onDragged(const Vec2& worldPoint) {
    follow(worldPoint);
}

void Slider::follow(const Vec2& worldPoint) {
    const int percent = percentAt(worldPoint);
    // Moves that round to the current percent are not reported.
    if (percent == percent_) return;
    setPercent(percent);
    if (!sliderListener_) return;
    // The listener may release the slider or replace the stored listener, so both are held locally
    // during the call.
    RefPtr<Slider> keep(this);
    SliderEventListener listener = sliderListener_;
    listener(this, SliderEventType::PERCENT_CHANGED);
}

} // namespace eng
