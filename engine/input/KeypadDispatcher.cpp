/*
 * Keeps handlers in a vector used as a stack and gives a Back or Menu key to its last element.
 * Both dispatch calls share one routine, whose result says that a handler was there, not that it
 * acted on the key.
 */
#include "input/KeypadDispatcher.h"

#include <algorithm>

#include "base/Ref.h"

namespace eng {

void KeypadDispatcher::addHandler(KeypadHandler* handler) {
    if (!handler) return;
    // Erasing an earlier entry first keeps a handler from being listed twice.
    removeHandler(handler);
    handlers_.push_back(handler);
}

void KeypadDispatcher::removeHandler(KeypadHandler* handler) {
    std::erase(handlers_, handler);
}

bool KeypadDispatcher::hasHandler(const KeypadHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

bool KeypadDispatcher::dispatchBack() {
    return dispatch(true);
}

bool KeypadDispatcher::dispatchMenu() {
    return dispatch(false);
}

bool KeypadDispatcher::dispatch(bool back) {
    KeypadHandler* top = getTopHandler();
    if (!top) return false;
    // The handler may close its own screen from inside the call.
    RefPtr<Ref> keep(dynamic_cast<Ref*>(top));
    if (back) {
        top->keyBackClicked();
    } else {
        top->keyMenuClicked();
    }
    return true;
}

} // namespace eng
