/*
 * Widgets form a tree inside the node tree, and this code searches it, hit-tests it and runs one
 * claimed touch through its life. findTouchTarget picks the widget, then handleTouchBegan opens
 * the touch and sets tracking_, which the move, end and cancel handlers require. Each handler
 * updates the stored position and highlight first, then calls its hook if it has one, and sends
 * the listener event last. State setters call onStateChanged only on a real change, so subclasses
 * redraw there.
 */
#include "widget/Widget.h"

#include <algorithm>

#include "render/TextureCache.h"
#include "widget/LayoutAnimation.h"

namespace eng {

Widget* Widget::create() {
    // The caller gets no ownership: the widget must be retained or added to a parent before the
    // autorelease pool is cleared.
    auto* widget = new Widget;
    widget->init();
    widget->autorelease();
    return widget;
}

Widget::Widget() {
    anchorPoint_ = Vec2(0.5f, 0.5f);
}

Widget::~Widget() {
    // Layout animations find their widgets through the root; a root that goes away must not be animated.
    ActionManagerEx::forgetRoot(this);
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

std::vector<Widget*> Widget::getChildWidgets() const {
    // Sorting first makes the order of children_ the drawing order, which the searches and the
    // touch lookup rely on.
    sortChildrenIfNeeded();
    std::vector<Widget*> widgets;
    for (Node* child : children_)
        if (auto* widget = dynamic_cast<Widget*>(child)) widgets.push_back(widget);
    return widgets;
}

Widget* Widget::getChildByName(const std::string& name) const {
    for (Widget* child : getChildWidgets())
        if (Widget* found = Helper::seekWidgetByName(child, name)) return found;
    return nullptr;
}

Widget* Widget::getChildByTagDeep(int tag) const {
    for (Widget* child : getChildWidgets())
        if (Widget* found = Helper::seekWidgetByTag(child, tag)) return found;
    return nullptr;
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Cleared directly rather than through setHighlighted, so that onStateChanged runs once for
    // both changes.
    if (!enabled) highlighted_ = false;
    onStateChanged();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    onStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onStateChanged();
}

void Widget::setColor(const Color3B& color) {
    Node::setColor(color);
    for (Node* renderer : renderers_) renderer->setColor(color);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0.f, 0.f, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool Widget::isEnabledInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        // Plain nodes between widgets have no enabled flag; they are passed over and the climb
        // goes on.
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->enabled_) return false;
    }
    return true;
}

bool Widget::canTakeTouches() const {
    return touchEnabled_ && isEnabledInTree() && isShownOnScreen();
}

// Hidden or disabled widgets cut off their whole subtree. Ancestors of the starting widget are not
// checked, and children are tried even when the point lies outside this widget's rectangle.
Widget* Widget::findTouchTarget(const Vec2& worldPoint) {
    if (!visible_ || !enabled_) return nullptr;
    const std::vector<Widget*> children = getChildWidgets();
    // Backwards through the drawing order: with A drawn before B and both under the point, B is
    // asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Widget* found = (*it)->findTouchTarget(worldPoint)) return found;
    if (touchEnabled_ && hitTest(worldPoint)) return this;
    return nullptr;
}

void Widget::handleTouchBegan(Touch* touch) {
    // Hooks and listeners may drop the last other reference to the widget, so it is held until the
    // handler returns.
    RefPtr<Widget> keep(this);
    tracking_ = true;
    touchStartPos_ = touch->getLocation();
    touchMovePos_ = touchStartPos_;
    setHighlighted(true);
    onPressed(touchStartPos_);
    sendTouchEvent(TouchEventType::BEGAN);
}

void Widget::handleTouchMoved(Touch* touch) {
    if (!tracking_) return;
    RefPtr<Widget> keep(this);
    touchMovePos_ = touch->getLocation();
    // The highlight goes out when the finger slides off and returns when it slides back.
    setHighlighted(enabled_ && hitTest(touchMovePos_));
    onDragged(touchMovePos_);
    sendTouchEvent(TouchEventType::MOVED);
}

void Widget::handleTouchEnded(Touch* touch) {
    if (!tracking_) return;
    RefPtr<Widget> keep(this);
    // Cleared before any callback, so a nested end or cancel returns early and a second closing
    // event is not sent.
    tracking_ = false;
    touchEndPos_ = touch->getLocation();
    setHighlighted(false);
    // A widget switched off while the finger was down must not act on the release.
    if (hitTest(touchEndPos_) && canTakeTouches()) {
        onReleasedInside();
        sendTouchEvent(TouchEventType::ENDED);
    } else {
        sendTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::handleTouchCancelled(Touch* touch) {
    if (!tracking_) return;
    RefPtr<Widget> keep(this);
    tracking_ = false;
    touchEndPos_ = touch->getLocation();
    setHighlighted(false);
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::abandonTouch() {
    tracking_ = false;
    // Subclasses still get onStateChanged if the highlight was on, though the listener hears
    // nothing.
    setHighlighted(false);
}

void Widget::onPressed(const Vec2&) {}

void Widget::onDragged(const Vec2&) {}

void Widget::sendTouchEvent(TouchEventType type) {
    if (!listener_) return;
    // The listener may replace itself or remove the widget; both stay alive for the call.
    RefPtr<Widget> keep(this);
    TouchEventListener listener = listener_;
    listener(this, type);
}

void Widget::addRenderer(Node* renderer) {
    if (!renderer) return;
    renderer->setColor(color_);
    renderers_.push_back(renderer);
    addChild(renderer, kRendererZOrder);
}

void Widget::removeRenderer(Node* renderer) {
    auto it = std::find(renderers_.begin(), renderers_.end(), renderer);
    if (it == renderers_.end()) return;
    // The list holds plain pointers, so the entry goes before removeChild can free the node. Nodes
    // not in the list are left alone.
    renderers_.erase(it);
    removeChild(renderer, true);
}

Texture* Widget::loadPicture(const std::string& file) {
    if (file.empty()) return nullptr;
    return TextureCache::getInstance().addImage(file);
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    return root->getChildByName(name);
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    return root->getChildByTagDeep(tag);
}

} // namespace eng
