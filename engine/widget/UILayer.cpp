/*
 * Routes each touch to one widget from its start to its end. onTouchBegan searches the root
 * widgets and records the hit in claimed_ under the touch's id; later events find the widget
 * there, and the end or cancellation removes the entry. Several fingers can hold claims at once.
 * Searches and clear walk the list from roots, a copy that stays intact while children are
 * removed.
 */
#include "widget/UILayer.h"

namespace eng {

UILayer* UILayer::create() {
    auto* layer = new UILayer;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool UILayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void UILayer::addWidget(Widget* widget) {
    if (widget) addChild(widget);
}

void UILayer::removeWidget(Widget* widget) {
    if (widget && widget->getParent() == this) removeChild(widget, true);
}

void UILayer::clear() {
    for (Widget* root : roots()) removeChild(root, true);
}

std::vector<Widget*> UILayer::roots() const {
    sortChildrenIfNeeded();
    std::vector<Widget*> widgets;
    for (Node* child : children_)
        if (auto* widget = dynamic_cast<Widget*>(child)) widgets.push_back(widget);
    return widgets;
}

Widget* UILayer::getRootWidget() const {
    Widget* first = nullptr;
    // Arrival order decides, since the sorted child list need not begin with the root added first.
    for (Widget* root : roots())
        if (!first || root->getOrderOfArrival() < first->getOrderOfArrival()) first = root;
    return first;
}

Widget* UILayer::getWidgetByName(const std::string& name) const {
    for (Widget* root : roots())
        if (Widget* found = Helper::seekWidgetByName(root, name)) return found;
    return nullptr;
}

Widget* UILayer::getWidgetByTag(int tag) const {
    for (Widget* root : roots())
        if (Widget* found = Helper::seekWidgetByTag(root, tag)) return found;
    return nullptr;
}

Widget* UILayer::findWidgetAt(const Vec2& worldPoint) const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return nullptr;
    const std::vector<Widget*> all = roots();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (Widget* found = (*it)->findTouchTarget(worldPoint)) return found;
    return nullptr;
}

bool UILayer::onTouchBegan(Touch* touch) {
    if (claimed_.count(touch->getId())) return false;
    Widget* target = findWidgetAt(touch->getLocation());
    if (!target) return false;
    claimed_[touch->getId()] = target;
    // The claim is stored first, so if the handler takes the layer off stage, onExit finds the
    // widget and abandons its touch.
    target->handleTouchBegan(touch);
    return true;
}

RefPtr<Widget> UILayer::take(int touchId) {
    auto it = claimed_.find(touchId);
    if (it == claimed_.end()) return {};
    RefPtr<Widget> widget = it->second;
    // The entry goes before the caller runs the handler, so an exit from inside it doesn't abandon
    // a touch that is just ending.
    claimed_.erase(it);
    return widget;
}

void UILayer::onTouchMoved(Touch* touch) {
    auto it = claimed_.find(touch->getId());
    if (it == claimed_.end()) return;
    // This copy keeps the widget alive if its handler makes onExit drop the claim.
    RefPtr<Widget> widget = it->second;
    widget->handleTouchMoved(touch);
}

void UILayer::onTouchEnded(Touch* touch) {
    if (RefPtr<Widget> widget = take(touch->getId())) widget->handleTouchEnded(touch);
}

void UILayer::onTouchCancelled(Touch* touch) {
    if (RefPtr<Widget> widget = take(touch->getId())) widget->handleTouchCancelled(touch);
}

void UILayer::onExit() {
    std::map<int, RefPtr<Widget>> claimed;
    claimed.swap(claimed_);
    for (auto& entry : claimed) entry.second->abandonTouch();
    Layer::onExit();
}

} // namespace eng
