/*
 * Turns touches into button presses. The menu follows one touch at a time: began picks an item,
 * moved changes the pressed item, and ended clears the pressed state and then runs the item's
 * callback. Items hold the enabled and selected flags, and the sprite variant turns those flags
 * into the one child image that is visible. The pressed item is retained by the menu until it is
 * unselected, so it outlives its own removal during a touch.
 */
#include "scene/Menu.h"

#include "base/Log.h"
#include "scene/Sprite.h"

namespace eng {

// ----- MenuItem -----

MenuItem::MenuItem() {
    anchorPoint_ = Vec2(0.5f, 0.5f);
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or its whole screen); keep both it and itself alive for the call.
    RefPtr<MenuItem> keep(this);
    // Running a copy lets the callback call setCallback on this item without destroying the
    // function that is executing.
    Callback callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const {
    return Rect(0.f, 0.f, contentSize_.width, contentSize_.height);
}

// ----- MenuItemSprite -----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItemSprite* item = new MenuItemSprite;
    if (!item->initWithImages(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!MenuItem::init()) return false;
    // Without a normal image there would be no content size to touch and nothing to fall back on
    // when another image is absent.
    if (!normal) {
        logError("MenuItemSprite: a normal image is required");
        return false;
    }
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Puts `image` in `slot` as a child of the item; null just empties the slot. The slots hold no
// reference, since the child list keeps the images alive, so images should be swapped through the
// setters. A refused image leaves the slot unchanged: passing one node as both normal and selected
// fills only the normal slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image) {
        if (image->getParent()) {
            logError("MenuItemSprite: image already has a parent; ignored");
            return;
        }
        // Images fill the item from its bottom-left corner, whatever their own anchor was.
        image->setAnchorPoint(Vec2(0.f, 0.f));
        image->setPosition(Vec2(0.f, 0.f));
        addChild(image);
    }
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image);
    // The size is copied now, so resizing the image afterwards does not resize the touch area.
    // Clearing the image keeps the last size.
    if (normalImage_) setContentSize(normalImage_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The base call goes first because updateImagesVisibility reads the flag it sets.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

// Picks one image from the two flags, falling back to the normal one. Disabled wins over selected:
// a disabled item without a disabled image shows the normal image even while selected_ is true.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normalImage_;
    if (!enabled_ && disabledImage_) {
        shown = disabledImage_;
    } else if (enabled_ && selected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_})
        if (image) image->setVisible(image == shown);
}

// ----- MenuItemImage -----

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    auto sprite = [](const std::string& file) -> Node* {
        return file.empty() ? nullptr : Sprite::create(file);
    };
    MenuItemImage* item = new MenuItemImage;
    if (!item->initWithImages(sprite(normalFile), sprite(selectedFile), sprite(disabledFile),
                              std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

// ----- Menu -----

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu;
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    // The menu is not running yet, so these three calls just store values that onEnter uses to
    // register.
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

// Input registration depends on running, not on visibility, so a menu under a hidden ancestor can
// still be offered touches and has to refuse them itself.
bool Menu::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const std::vector<Node*>& children = getChildren();
    // Topmost first: the reverse of drawing order.
    // Reverse iterators rather than std::views::reverse, which clang 14 cannot compile against GCC 12's
    // library.
    for (auto it = children.rbegin(); it != children.rend(); ++it) { // NOLINT(modernize-loop-convert)
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The touch is taken into the item's own space, so rotation and scale are respected. In an
        // unmoved menu, a 100 x 40 item centred at (200,100) sees a touch at (160,90) as (10,10).
        if (item->rect().containsPoint(item->convertToNodeSpace(touch->getLocation()))) return item;
    }
    return nullptr;
}

void Menu::setSelectedItem(MenuItem* item) {
    // Moves within the same item stop here, so selected() is not called again for each one.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked a second finger is refused, which keeps selectedItem_ tied to a
    // single touch.
    if (tracking_ || !enabled_ || !isRunning() || !isShownOnScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    setSelectedItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    setSelectedItem(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    // Lifting on a different item than the selected one activates neither. The local reference
    // keeps the item alive once the menu's own is dropped below.
    RefPtr<MenuItem> item = itemForTouch(touch) == selectedItem_.get() ? selectedItem_ : RefPtr<MenuItem>();
    // Tracking and selection are reset before the callback runs, so it finds the menu idle and may
    // remove it or change its items.
    setSelectedItem(nullptr);
    // Only an item still in this menu and still under the finger is activated.
    if (item && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    setSelectedItem(nullptr);
}

void Menu::onExit() {
    // The end of the touch may not arrive once the menu is off stage; a leftover true would make
    // onTouchBegan refuse every touch after it enters again.
    tracking_ = false;
    setSelectedItem(nullptr);
    Layer::onExit();
}

} // namespace eng
