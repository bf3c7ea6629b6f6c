/*
 * Remembers where a press starts and, on release, activates the selected item only if the drift on
 * each axis is below kTapSlop.
 */
#include "MenuEx.h"

#include <cmath>

MenuEx* MenuEx::create() {
    auto* menu = new MenuEx;
    if (!menu->initWithArray({})) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool MenuEx::onTouchBegan(eng::Touch* touch) {
    startPosition_ = touch->getLocation();
    return eng::Menu::onTouchBegan(touch);
}

void MenuEx::onTouchEnded(eng::Touch* touch) {
    const eng::Vec2 d = touch->getLocation() - startPosition_;
    if (!tracking_) eng::logAssertFailed("[Menu ccTouchEnded] -- invalid state");
    if (eng::MenuItem* item = getSelectedItem()) {
        // Keeps the item alive through activate(), whose callback may remove it from the scene.
        eng::RefPtr<eng::MenuItem> keep(item);
        setSelectedItem(nullptr);
        if (std::fabs(d.x) < kTapSlop && std::fabs(d.y) < kTapSlop) item->activate();
    }
    tracking_ = false;
}
