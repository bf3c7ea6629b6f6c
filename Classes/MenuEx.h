// A menu for buttons inside a scrolling list: a release activates the pressed item only when the finger
// has stayed within 20 units of where it went down, so dragging the list never presses a button.
#pragma once

#include "Engine.h"

class MenuEx : public eng::Menu {
public:
    /// How far (each axis, design units) a finger may move between press and release and still press.
    static constexpr float kTapSlop = 20.f;

    /// A new, empty menu of this kind; items are added as children.
    static MenuEx* create();

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

protected:
    MenuEx() = default;
    eng::Vec2 startPosition_;
};
