/*
 * Keeps up to five pictures and derives which are visible from the enabled, bright, highlighted
 * and selected flags. `loadTextures` fills the slots, then has them sized and shown for the
 * current state. A tap enters through `onReleasedInside`, which flips the selection through
 * `setSelectedState` and then tells the listener.
 */
#include "widget/CheckBox.h"

#include "render/Texture.h"
#include "widget/PictureNode.h"

namespace eng {

CheckBox* CheckBox::create() {
    auto* box = new CheckBox;
    box->init();
    box->autorelease();
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    touchEnabled_ = true;
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& backgroundDisabled, const std::string& cross,
                            const std::string& crossDisabled) {
    // Pointers to the fields let the loop clear and refill them. `slots` and `files` are matched
    // by index, so both must keep the same order.
    PictureNode** slots[5] = {&background_, &backgroundSelected_, &backgroundDisabled_, &cross_,
                              &crossDisabled_};
    const std::string* files[5] = {&background, &backgroundSelected, &backgroundDisabled, &cross,
                                   &crossDisabled};
    for (int i = 0; i < 5; ++i) {
        PictureNode*& slot = *slots[i];
        if (slot) {
            removeRenderer(slot);
            slot = nullptr;
        }
        if (Texture* texture = loadPicture(*files[i])) {
            slot = PictureNode::create(texture);
            addRenderer(slot); // in the order above: backgrounds first, crosses over them
        }
    }
    // Without a real background picture the box keeps its size, and the new pictures are stretched
    // to it.
    if (background_ && !background_->getTexture()->isPlaceholder()) {
        setContentSize(background_->getTextureSize());
    } else {
        onSizeChanged();
    }
    onStateChanged();
}

void CheckBox::setSelectedState(bool selected) {
    selected_ = selected;
    onStateChanged();
}

bool CheckBox::isCrossShown() const {
    return (cross_ && cross_->isVisible()) || (crossDisabled_ && crossDisabled_->isVisible());
}

void CheckBox::onSizeChanged() {
    for (PictureNode* picture :
         {background_, backgroundSelected_, backgroundDisabled_, cross_, crossDisabled_})
        if (picture) picture->setContentSize(contentSize_);
}

void CheckBox::onStateChanged() {
    const bool off = !enabled_ || !bright_;
    // The background: disabled, else pressed-or-selected look when there is one, else the plain one.
    PictureNode* back = background_;
    // The selected look is for an active box only: a disabled, selected box without a disabled
    // background shows the plain one.
    if (off && backgroundDisabled_) {
        back = backgroundDisabled_;
    } else if (!off && (highlighted_ || selected_) && backgroundSelected_) {
        back = backgroundSelected_;
    }
    for (PictureNode* picture : {background_, backgroundSelected_, backgroundDisabled_})
        if (picture) picture->setVisible(picture == back);
    // Picks the cross for the current state first, so at most one is drawn, and only while
    // selected. A disabled box without a disabled cross uses the normal one.
    PictureNode* cross = off && crossDisabled_ ? crossDisabled_ : cross_;
    if (cross_) cross_->setVisible(selected_ && cross == cross_);
    if (crossDisabled_) crossDisabled_->setVisible(selected_ && cross == crossDisabled_);
}

void CheckBox::onReleasedInside() {
    setSelectedState(!selected_);
    if (!boxListener_) return;
    // The listener may drop the last other reference to the box or replace `boxListener_`. The
    // extra reference and the local copy keep both alive until the call returns.
    RefPtr<CheckBox> keep(this);
    CheckBoxEventListener listener = boxListener_;
    listener(this, selected_ ? CheckBoxEventType::SELECTED : CheckBoxEventType::UNSELECTED);
}

} // namespace eng
