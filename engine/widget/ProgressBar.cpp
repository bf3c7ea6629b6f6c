/*
 * Shows a bar by cropping a single picture node. Loading a picture and changing the percent or
 * direction lead to onSizeChanged, which reapplies size and crop together.
 */
#include "widget/ProgressBar.h"

#include <algorithm>

#include "render/Texture.h"
#include "widget/PictureNode.h"

namespace eng {

ProgressBar* ProgressBar::create() {
    auto* bar = new ProgressBar;
    bar->init();
    bar->autorelease();
    return bar;
}

void ProgressBar::loadTexture(const std::string& file) {
    if (picture_) {
        removeRenderer(picture_);
        picture_ = nullptr;
    }
    if (Texture* texture = loadPicture(file)) {
        picture_ = PictureNode::create(texture);
        addRenderer(picture_);
        // Only a real picture sets the widget's size; a placeholder is fitted to the current size
        // instead.
        if (!texture->isPlaceholder()) {
            setContentSize(picture_->getTextureSize());
            return;
        }
    }
    onSizeChanged();
}

void ProgressBar::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    onSizeChanged();
}

void ProgressBar::setDirection(ProgressBarDirection direction) {
    direction_ = direction;
    onSizeChanged();
}

void ProgressBar::onSizeChanged() {
    if (!picture_) return;
    picture_->setContentSize(contentSize_);
    // At 30 percent the crop is 0.3, keeping the left part or the right part by direction.
    picture_->setCrop(float(percent_) / 100.f, direction_ == ProgressBarDirection::LEFT_TO_RIGHT);
}

} // namespace eng
