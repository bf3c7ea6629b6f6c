// Hands key presses and releases to whoever listens, newest listener first.
#pragma once

#include <set>
#include <vector>

namespace eng {

/// The keys the engine names. Letters are `A` to `Z` in order, so `Key(int(Key::A) + n)` is the n-th.
enum class Key {
    Unknown,
    Escape,
    Backspace,
    Enter,
    Space,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F11,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

/// The key called `name` ("left", "space", "p", "f11" ...; lower case), or Key::Unknown.
Key keyFromName(const char* name);

/// Something that wants the keyboard.
class KeyboardHandler {
public:
    virtual ~KeyboardHandler() = default;
    /// A key went down (`repeat`: the system's auto-repeat of a held key); true when it was used, so no
    /// older handler sees it.
    virtual bool onKeyPressed(Key key, bool repeat) = 0;
    /// A key went up (every handler hears it, so none keeps a key held that was let go).
    virtual void onKeyReleased(Key key) = 0;
};

/// Delivers key events: a press to the newest handler first until one uses it, a release to all. It
/// also remembers which keys are down.
class KeyboardDispatcher {
public:
    /// Registers `handler` (not owned) as the newest; a registered one moves to the front.
    void addHandler(KeyboardHandler* handler);
    /// Unregisters `handler`; unknown handlers are ignored.
    void removeHandler(KeyboardHandler* handler);
    /// Unregisters every handler.
    void removeAllHandlers() { handlers_.clear(); }

    /// Feeds a key press; true when a handler used it.
    bool keyPressed(Key key, bool repeat = false);
    /// Feeds a key release.
    void keyReleased(Key key);
    /// Releases every key that is down (the window lost the keyboard).
    void releaseAll();
    /// True while `key` is down.
    bool isDown(Key key) const { return down_.count(key) > 0; }

private:
    std::vector<KeyboardHandler*> handlers_; // oldest first
    std::set<Key> down_;
};

} // namespace eng
