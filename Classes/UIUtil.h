// Builds the pressable level buttons of the level map from two sprites.
#pragma once

#include "Engine.h"

class UIUtil {
public:
    /// The instance, made on first use (it records the visible size then).
    static UIUtil* sharedUIUtil();
    /// Deletes the instance (at shutdown, or between tests).
    static void destroyInstance();

    /// A sprite menu item of `normal` with `selected` shown while pressed; the selected sprite is shrunk
    /// to 0.92 and moved by 5 % of its size so that it sits centred in the item. `callback` runs on
    /// activation.
    eng::MenuItemSprite* createMenuItemSprite(eng::Sprite* normal, eng::Sprite* selected,
                                              eng::MenuItem::Callback callback);
    /// The same.
    eng::MenuItemSprite* createMenuItemSpriteBySprite(eng::Sprite* normal, eng::Sprite* selected,
                                                      eng::MenuItem::Callback callback);
    /// The visible size when the instance was made.
    const eng::Size& getVisibleSize() const { return visibleSize_; }

private:
    UIUtil() = default;
    eng::Size visibleSize_;
};
