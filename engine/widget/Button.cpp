/*
 * Builds a button from up to three picture nodes and an optional title, all children of one holder
 * node, `face_`. Loading creates the pictures. After that `onSizeChanged` fits the holder,
 * pictures and title to the content size, while `onStateChanged` picks the one picture to show and
 * the zoom to run. Setters store their value and also pass it to the nodes that exist, so a
 * picture or title made later starts with the same settings. `init` must have run before the other
 * methods, as most use `face_` unchecked.
 */
#include "widget/Button.h"

#include <algorithm>

#include "action/ActionInterval.h"
#include "render/Texture.h"
#include "scene/Label.h"
#include "widget/PictureNode.h"

namespace eng {

namespace {

// Tag of the zoom action on the picture holder, so a new zoom replaces a running one.
constexpr int kZoomActionTag = 0x5a4f4f4d;

} // namespace

Button* Button::create() {
    auto* button = new Button;
    button->init();
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    touchEnabled_ = true;
    // The pictures and the title sit in one holder anchored at the button's centre, so the pressed zoom
    // grows them about the centre without changing the button's own scale.
    face_ = Node::create();
    face_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addRenderer(face_);
    // Both change hooks return at once while `face_` is null, so the new holder needs this call to
    // get its size and its place at the centre.
    onSizeChanged();
    return true;
}

// Returns null when there is no texture. The new node takes the stored slicing, insets and tint,
// but its size and visibility are left to the hooks that `loadTextures` runs afterwards.
PictureNode* Button::makePicture(const std::string& file) {
    Texture* texture = loadPicture(file);
    if (!texture) return nullptr;
    PictureNode* picture = PictureNode::create(texture);
    picture->setScale9Enabled(scale9_);
    picture->setCapInsets(capInsets_);
    picture->setColor(color_);
    face_->addChild(picture);
    return picture;
}

// Takes the pointer by reference so that the field itself becomes null; the loops over the three
// pictures rely on that to skip a removed node.
void Button::dropPicture(PictureNode*& picture) {
    if (!picture) return;
    face_->removeChild(picture, true);
    picture = nullptr;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    dropPicture(normal_);
    dropPicture(pressed_);
    dropPicture(disabled_);
    normal_ = makePicture(normal);
    pressed_ = makePicture(pressed);
    disabled_ = makePicture(disabled);
    if (title_) face_->reorderChild(title_, 1);
    Texture* texture = normal_ ? normal_->getTexture() : nullptr;
    // A 120x40 normal picture makes the button 120x40. With a placeholder, no normal picture or
    // nine-slicing, the button keeps its size, and `onSizeChanged` is called directly because the
    // new nodes have not been fitted yet.
    if (texture && !texture->isPlaceholder() && !scale9_) {
        setContentSize(texture->getContentSize());
    } else {
        onSizeChanged();
    }
    onStateChanged();
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    for (PictureNode* picture : {normal_, pressed_, disabled_})
        if (picture) picture->setScale9Enabled(enabled);
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    for (PictureNode* picture : {normal_, pressed_, disabled_})
        if (picture) picture->setCapInsets(insets);
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedZoom_ = enabled;
    // Snaps back to scale 1 without an action. `zoomTarget_` is reset too, otherwise `zoomTo`
    // would take 1.1 as already requested and skip the zoom when it is switched on again during a
    // press.
    if (!enabled) {
        face_->stopActionByTag(kZoomActionTag);
        face_->setScale(1.f);
        zoomTarget_ = 1.f;
    }
    onStateChanged();
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    updateTitle();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (title_) title_->setFontName(fontFile);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) title_->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) title_->setColor(color);
}

// The label is made on the first non-empty text, using the stored font, size and colour. Later
// texts reuse it, and an empty one leaves it in place with an empty string.
void Button::updateTitle() {
    if (!title_) {
        if (titleText_.empty()) return;
        title_ = Label::create(titleText_, titleFont_, titleFontSize_);
        if (!title_) return;
        title_->setColor(titleColor_);
        face_->addChild(title_, 1);
        onSizeChanged();
        return;
    }
    title_->setString(titleText_);
}

void Button::setColor(const Color3B& color) {
    Widget::setColor(color);
    for (PictureNode* picture : {normal_, pressed_, disabled_})
        if (picture) picture->setColor(color);
}

float Button::getPictureScale() const {
    return face_->getScale();
}

PictureNode* Button::getShownPicture() const {
    // `onStateChanged` leaves at most one picture visible, so the first visible one is the answer.
    // The result is null when the state falls back to a missing normal picture.
    const std::initializer_list<PictureNode*> pictures = {normal_, pressed_, disabled_};
    auto shown =
        std::find_if(pictures.begin(), pictures.end(), [](PictureNode* p) { return p && p->isVisible(); });
    return shown == pictures.end() ? nullptr : *shown;
}

void Button::onSizeChanged() {
    if (!face_) return;
    face_->setContentSize(contentSize_);
    face_->setPosition(Vec2(contentSize_.width * 0.5f, contentSize_.height * 0.5f));
    for (PictureNode* picture : {normal_, pressed_, disabled_})
        if (picture) picture->setContentSize(contentSize_);
    // The title lies inside the holder, which has the widget's size, so the same half-size point
    // centres both: (100, 30) for a 200x60 button.
    if (title_) title_->setPosition(Vec2(contentSize_.width * 0.5f, contentSize_.height * 0.5f));
}

void Button::onStateChanged() {
    if (!face_) return;
    PictureNode* shown = normal_;
    // The disabled look comes first, and each special look needs its own picture. A pressed button
    // without a pressed picture shows the normal one and still zooms.
    if ((!enabled_ || !bright_) && disabled_) {
        shown = disabled_;
    } else if (enabled_ && bright_ && highlighted_ && pressed_) {
        shown = pressed_;
    }
    for (PictureNode* picture : {normal_, pressed_, disabled_})
        if (picture) picture->setVisible(picture == shown);
    zoomTo(pressedZoom_ && enabled_ && highlighted_ ? kPressedZoom : 1.f);
}

void Button::zoomTo(float scale) {
    // Compares with the requested scale, not the current one, so repeated state changes during a
    // press do not restart the zoom. A release halfway has a new target, 1, and replaces the
    // running action.
    if (scale == zoomTarget_) return;
    zoomTarget_ = scale;
    face_->stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(kPressedZoomDuration, scale);
    zoom->setTag(kZoomActionTag);
    face_->runAction(zoom);
}

} // namespace eng
