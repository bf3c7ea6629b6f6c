/*
 * Shows one picture through a node that `init` creates without a texture; each load swaps the
 * texture in that same node, so its slicing settings carry over.
 */
#include "widget/ImageView.h"

#include "render/Texture.h"
#include "widget/PictureNode.h"

namespace eng {

ImageView* ImageView::create() {
    auto* image = new ImageView;
    image->init();
    image->autorelease();
    return image;
}

ImageView* ImageView::create(const std::string& file) {
    ImageView* image = create();
    image->loadTexture(file);
    return image;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    picture_ = PictureNode::create(nullptr);
    addRenderer(picture_);
    return true;
}

void ImageView::loadTexture(const std::string& file) {
    file_ = file;
    Texture* texture = loadPicture(file);
    picture_->setTexture(texture);
    // Only a real picture without nine-slicing sets the widget's size. Otherwise, as with an empty
    // name, the size stays and the node is fitted to it again.
    if (texture && !texture->isPlaceholder() && !scale9_) {
        setContentSize(texture->getContentSize());
    } else {
        onSizeChanged();
    }
}

void ImageView::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    picture_->setScale9Enabled(enabled);
}

void ImageView::setCapInsets(const Rect& insets) {
    picture_->setCapInsets(insets);
}

void ImageView::onSizeChanged() {
    if (picture_) picture_->setContentSize(contentSize_);
}

} // namespace eng
