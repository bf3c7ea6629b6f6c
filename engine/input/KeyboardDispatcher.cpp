/*
 * Looks up keys by name and passes key events to registered handlers, walking handlers_ from back
 * to front. A press enters down_ before a handler runs and stops at the first one that uses it. A
 * release goes out only if its key was in down_, then reaches the handlers still registered.
 * Losing the keyboard is replayed as ordinary releases, so handlers need no separate path for it.
 */
#include "input/KeyboardDispatcher.h"

#include <algorithm>
#include <cstring>

namespace eng {

Key keyFromName(const char* name) {
    if (!name) return Key::Unknown;
    struct Named {
        const char* name;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"escape", Key::Escape}, {"backspace", Key::Backspace},
        {"enter", Key::Enter},   {"space", Key::Space},
        {"tab", Key::Tab},       {"left", Key::Left},
        {"right", Key::Right},   {"up", Key::Up},
        {"down", Key::Down},     {"f11", Key::F11},
    };
    for (const Named& n : kNamed)
        if (std::strcmp(n.name, name) == 0) return n.key;
    // The second character must be the terminator: "p" gives Key::A + 15, while "page" falls
    // through to Unknown.
    if (name[0] >= 'a' && name[0] <= 'z' && name[1] == '\0') return Key(int(Key::A) + (name[0] - 'a'));
    return Key::Unknown;
}

void KeyboardDispatcher::addHandler(KeyboardHandler* handler) {
    if (!handler) return;
    removeHandler(handler);
    handlers_.push_back(handler);
}

void KeyboardDispatcher::removeHandler(KeyboardHandler* handler) {
    std::erase(handlers_, handler);
}

bool KeyboardDispatcher::keyPressed(Key key, bool repeat) {
    if (key == Key::Unknown) return false;
    // Recorded even if no handler uses the press, so its release still goes out; auto-repeats
    // leave the set unchanged.
    down_.insert(key);
    // A handler may remove itself (or others) while it runs: walk a copy, skipping the removed.
    const std::vector<KeyboardHandler*> handlers = handlers_;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (std::find(handlers_.begin(), handlers_.end(), *it) == handlers_.end()) continue;
        if ((*it)->onKeyPressed(key, repeat)) return true;
    }
    return false;
}

void KeyboardDispatcher::keyReleased(Key key) {
    if (down_.erase(key) == 0) return;
    const std::vector<KeyboardHandler*> handlers = handlers_;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (std::find(handlers_.begin(), handlers_.end(), *it) == handlers_.end()) continue;
        (*it)->onKeyReleased(key);
    }
}

void KeyboardDispatcher::releaseAll() {
    // keyReleased erases from down_, which would invalidate the iterator of a loop over the set
    // itself.
    const std::set<Key> down = down_;
    for (Key key : down) keyReleased(key);
}

} // namespace eng
