// Hands the Back and Menu keys to the topmost screen.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

/// Something that receives the Back and Menu keys.
class KeypadHandler {
public:
    virtual ~KeypadHandler() = default;
    /// The Back key (Escape on the desktop).
    virtual void keyBackClicked() = 0;
    /// The Menu key.
    virtual void keyMenuClicked() = 0;
};

/// Delivers each key press to the most recently added handler only: the topmost screen. A handler that
/// is also a Ref is retained while it is being called.
class KeypadDispatcher {
public:
    /// Registers `handler` (not owned) as the topmost; a registered handler moves to the top.
    void addHandler(KeypadHandler* handler);
    /// Unregisters `handler`; unknown handlers are ignored.
    void removeHandler(KeypadHandler* handler);
    /// Unregisters every handler.
    void removeAllHandlers() { handlers_.clear(); }
    /// True while `handler` is registered.
    bool hasHandler(const KeypadHandler* handler) const;
    /// The handler that would receive the next key, or null.
    KeypadHandler* getTopHandler() const { return handlers_.empty() ? nullptr : handlers_.back(); }
    /// Number of registered handlers.
    size_t getHandlerCount() const { return handlers_.size(); }

    /// Delivers the Back key to the topmost handler; false when there is none.
    bool dispatchBack();
    /// Delivers the Menu key to the topmost handler; false when there is none.
    bool dispatchMenu();

private:
    bool dispatch(bool back);
    std::vector<KeypadHandler*> handlers_; // oldest first
};

} // namespace eng
