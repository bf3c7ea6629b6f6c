// Buttons: menu items and the menu that hands them touches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Layer.h"

namespace eng {

/// Something a menu can press. Its content rectangle is where it can be touched; the default anchor
/// is the centre.
class MenuItem : public Node {
public:
    /// Called with the activated item.
    using Callback = std::function<void(Ref* sender)>;

    /// Called with the item when it is activated.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Enabled items can be pressed.
    virtual void setEnabled(bool enabled);
    /// True when it can be pressed / claim touches.
    bool isEnabled() const { return enabled_; }
    /// Shows the item pressed.
    virtual void selected();
    /// Shows the item released.
    virtual void unselected();
    /// True while shown pressed.
    bool isSelected() const { return selected_; }
    /// Runs the callback when enabled (the item is retained during the call).
    virtual void activate();
    /// The touchable rectangle in the item's own space: (0, 0, content size).
    Rect rect() const;

protected:
    MenuItem();
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A menu item drawn with up to three images (nodes, usually sprites): normal, selected (shown while
/// pressed, in place of the normal one) and disabled. The content size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    /// A new, autoreleased item; null when `normal` is null. The images become children of the item.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    /// The same without a disabled image.
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    /// Sets the images and the callback.
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

    /// Replaces the normal image (the content size follows).
    void setNormalImage(Node* image);
    /// The normal image.
    Node* getNormalImage() const { return normalImage_; }
    /// Replaces the image shown while pressed.
    void setSelectedImage(Node* image);
    /// The image shown while pressed, or null.
    Node* getSelectedImage() const { return selectedImage_; }
    /// Replaces the image shown while disabled.
    void setDisabledImage(Node* image);
    /// The image shown while disabled, or null.
    Node* getDisabledImage() const { return disabledImage_; }

    /// Enables or disables the item and shows the matching image.
    void setEnabled(bool enabled) override;
    /// Shows the selected image (if any) in place of the normal one.
    void selected() override;
    /// Shows the normal image again.
    void unselected() override;

protected:
    MenuItemSprite() = default;
    /// Shows exactly the image that fits the current state.
    void updateImagesVisibility();

private:
    void replaceImage(Node*& slot, Node* image);
    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

/// A MenuItemSprite made from picture files (relative resource names; empty names give no image).
class MenuItemImage : public MenuItemSprite {
public:
    /// A new, autoreleased item with sprites of the given pictures.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    /// The same without a disabled picture.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback);

protected:
    MenuItemImage() = default;
};

/// A layer of menu items. It claims a touch that begins on an enabled, visible item (topmost first),
/// shows that item pressed while the touch stays over it, and activates it when the touch ends over
/// it. Moving off unselects it; moving onto another item selects that one instead. Its touch priority
/// is -128 by default, so menus are asked before ordinary layers. It sits at (0,0) with anchor (0,0),
/// so item positions are in the menu's parent's space when the menu is not moved. The touch methods are
/// virtual so a subclass can tell a tap from a drag.
class Menu : public Layer {
public:
    /// Touch priority menus get unless told otherwise.
    static constexpr int kDefaultTouchPriority = -128;

    /// A new, autoreleased empty menu.
    static Menu* create();
    /// A new, autoreleased menu with these items (null entries are skipped, so a trailing nullptr is fine).
    template <class... Items> static Menu* create(MenuItem* first, Items... rest) {
        return createWithArray(std::vector<MenuItem*>{first, static_cast<MenuItem*>(rest)...});
    }
    /// A new, autoreleased menu with these items (null entries are skipped).
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    /// Adds the items as children.
    bool initWithArray(const std::vector<MenuItem*>& items);

    /// A disabled menu claims no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// True when it can be pressed / claim touches.
    bool isEnabled() const { return enabled_; }
    /// The item being pressed, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    /// Claims the touch when it begins on an enabled, visible item and selects it.
    bool onTouchBegan(Touch* touch) override;
    /// Selects the item under the finger (none when off every item).
    void onTouchMoved(Touch* touch) override;
    /// Activates the selected item when the finger is still on it.
    void onTouchEnded(Touch* touch) override;
    /// Unselects without activating.
    void onTouchCancelled(Touch* touch) override;
    /// Drops a pressed item when the menu leaves the scene.
    void onExit() override;

protected:
    Menu() = default;
    /// The topmost enabled, visible item under the touch, or null.
    virtual MenuItem* itemForTouch(Touch* touch) const;
    /// True when this menu and all its ancestors are visible.
    bool isShownOnScreen() const;
    /// Makes `item` the pressed one (unselecting the previous one); null unselects.
    void setSelectedItem(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
};

} // namespace eng
