// Hands touches to the handlers that want them, in priority order.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "input/Touch.h"

namespace eng {

/// Something that receives touches. Returning true from `onTouchBegan` claims the touch: only
/// claimers receive its moved, ended and cancelled events.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    /// A touch began; true claims it.
    virtual bool onTouchBegan(Touch* touch) = 0;
    /// A claimed touch moved.
    virtual void onTouchMoved(Touch* touch) = 0;
    /// A claimed touch ended.
    virtual void onTouchEnded(Touch* touch) = 0;
    /// A claimed touch was cancelled.
    virtual void onTouchCancelled(Touch* touch) = 0;
};

/// Targeted touch dispatch. Handlers are asked in priority order (lower value first; equal priority:
/// the one added first). A handler that claims a touch's began receives the rest of that touch; when it
/// swallows, no handler after it sees that touch at all. Handlers added during a dispatch are first
/// asked at the next event; handlers removed during a dispatch are not called again, not even later
/// in that same dispatch. A handler that is also a Ref is retained while it is being called.
class TouchDispatcher {
public:
    /// A dispatcher with no handlers.
    TouchDispatcher();
    ~TouchDispatcher();

    /// Registers `handler` (not owned). Registering a handler again updates its priority and
    /// swallowing and keeps its place among equal priorities.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches);
    /// Unregisters `handler`; its claimed touches are forgotten. Unknown handlers are ignored.
    void removeHandler(TouchHandler* handler);
    /// Unregisters every handler.
    void removeAllHandlers();
    /// Changes the priority of a registered handler.
    void setPriority(TouchHandler* handler, int priority);
    /// Changes whether a registered handler swallows the touches it claims.
    void setSwallowsTouches(TouchHandler* handler, bool swallows);
    /// True while `handler` is registered.
    bool hasHandler(const TouchHandler* handler) const;
    /// Number of registered handlers.
    size_t getHandlerCount() const;

    /// Feeds a finger going down at a design point. A finger that is already down is first cancelled.
    void touchBegan(int id, const Vec2& designPoint);
    /// Feeds a finger moving; ignored for a finger that is not down.
    void touchMoved(int id, const Vec2& designPoint);
    /// Feeds a finger going up; ignored for a finger that is not down.
    void touchEnded(int id, const Vec2& designPoint);
    /// Feeds a touch interrupted by the system; ignored for a finger that is not down.
    void touchCancelled(int id, const Vec2& designPoint);
    /// Cancels every finger that is down (e.g. when the program goes to the background).
    void cancelAllTouches();
    /// Number of fingers down.
    size_t getActiveTouchCount() const { return touches_.size(); }

private:
    struct Entry;
    enum class Phase { Moved, Ended, Cancelled };
    void dispatchBegan(Touch* touch);
    void dispatchRest(Touch* touch, Phase phase);
    // Lifts finger `id` at `designPoint` and tells the handlers it ended or was cancelled.
    void finishTouch(int id, const Vec2& designPoint, Phase phase);
    void finishDispatch();
    void insertSorted(const std::shared_ptr<Entry>& entry);
    static bool asksBefore(const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b);
    std::shared_ptr<Entry> find(const TouchHandler* handler) const;

    std::vector<std::shared_ptr<Entry>> handlers_; // sorted by (priority, order added)
    std::vector<std::shared_ptr<Entry>> pending_;  // added during a dispatch
    std::map<int, RefPtr<Touch>> touches_;
    uint64_t nextSeq_ = 0;
    int dispatching_ = 0;
    bool needsResort_ = false;
};

} // namespace eng
