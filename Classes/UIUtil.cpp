/*
 * Makes sprite menu items whose pressed picture is slightly smaller than the normal one, through a
 * single instance that keeps the visible size read when it was made.
 */
#include "UIUtil.h"

namespace {

UIUtil* gInstance = nullptr;
// The pressed picture shrinks a little inside the button.
constexpr float kSelectedScale = 0.92f;
// Comes to 0.05 of the sprite's size, so a 200 x 100 picture moves by 10 and 5.
constexpr float kSelectedShift = 0.1f * 0.5f;

} // namespace

UIUtil* UIUtil::sharedUIUtil() {
    if (!gInstance) {
        gInstance = new UIUtil();
        gInstance->visibleSize_ = eng::Director::getInstance()->getVisibleSize();
    }
    return gInstance;
}

void UIUtil::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

eng::MenuItemSprite* UIUtil::createMenuItemSprite(eng::Sprite* normal, eng::Sprite* selected,
                                                  eng::MenuItem::Callback callback) {
    // Without a pressed sprite there is nothing to adjust, and the null is passed on to
    // MenuItemSprite::create.
    if (selected) {
        const eng::Size size = selected->getContentSize();
        selected->setScale(kSelectedScale);
        selected->setPosition(size.width * kSelectedShift, size.height * kSelectedShift);
    }
    return eng::MenuItemSprite::create(normal, selected, std::move(callback));
}

eng::MenuItemSprite* UIUtil::createMenuItemSpriteBySprite(eng::Sprite* normal, eng::Sprite* selected,
                                                          eng::MenuItem::Callback callback) {
    return createMenuItemSprite(normal, selected, std::move(callback));
}
