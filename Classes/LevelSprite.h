// One level button of the level map: locked (greyed, grey stars) or unlocked (its number, best score
// and up to three gold stars), in a menu that tells a tap from a drag of the list.
#pragma once

#include <functional>

#include "Engine.h"

class LevelSprite {
public:
    /// Tag of level n's button: kTagFirst + n.
    static constexpr int kTagFirst = 6000;
    /// Touch priority of the button's menu: after the list view, which takes drags.
    static constexpr int kMenuTouchPriority = 20;

    /// The button of `level` in its menu (the node to put into a list row); `handler` runs with the
    /// button when it is pressed. Null when its pictures cannot be made.
    static eng::Node* create(int level, std::function<void(eng::Ref*)> handler);

private:
    // Stars, number and best score on one picture of an unlocked button.
    static void decorate(eng::Node* picture, int level, int stars, float labelScale, float scoreScale);
};
