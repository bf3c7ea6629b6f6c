/*
 * Routes a finger's events to the handlers that claimed it. touchBegan stores a new Touch in
 * touches_ and offers it to the handlers in order; a claim is the finger id kept in the handler's
 * Entry, and later events reach only entries holding that id. While dispatching_ is above zero,
 * handlers_ keeps its entries and order: removals set a flag, additions wait in pending_ and
 * priority changes set needsResort_. The outermost finishDispatch then applies all three.
 */
#include "input/TouchDispatcher.h"

#include <algorithm>
#include <set>

namespace eng {

// Shared between handlers_ and the snapshots of running dispatches, so a flag set here during a
// callback is seen by the loops already under way.
struct TouchDispatcher::Entry {
    TouchHandler* handler = nullptr;
    int priority = 0;
    bool swallows = true;
    uint64_t seq = 0;
    bool removed = false;
    std::set<int> claimed; // ids of the touches whose began this handler claimed
};

namespace {

// Keeps a handler that is also an engine object alive while we call into it: the handler may remove
// itself (or its parent) from the scene from inside the call.
RefPtr<Ref> keepAlive(TouchHandler* handler) {
    return RefPtr<Ref>(dynamic_cast<Ref*>(handler));
}

} // namespace

bool TouchDispatcher::asksBefore(const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) {
    // Priority -1 is asked before 0. Among equals the smaller seq goes first, and as seq differs
    // per registration, two entries do not tie.
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->seq < b->seq;
}

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() = default;

std::shared_ptr<TouchDispatcher::Entry> TouchDispatcher::find(const TouchHandler* handler) const {
    // Skipping flagged entries lets a handler be removed and added again within one dispatch: it
    // gets a new entry with no claims.
    for (const auto& e : handlers_)
        if (e->handler == handler && !e->removed) return e;
    for (const auto& e : pending_)
        if (e->handler == handler && !e->removed) return e;
    return nullptr;
}

void TouchDispatcher::insertSorted(const std::shared_ptr<Entry>& entry) {
    handlers_.insert(std::upper_bound(handlers_.begin(), handlers_.end(), entry, asksBefore), entry);
}

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches) {
    if (!handler) return;
    if (auto existing = find(handler)) {
        // Takes effect even in a running dispatch, because the loops read swallows after the
        // handler returns; a new priority waits for the end.
        existing->swallows = swallowsTouches;
        setPriority(handler, priority);
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->handler = handler;
    entry->priority = priority;
    entry->swallows = swallowsTouches;
    entry->seq = nextSeq_++;
    if (dispatching_ > 0) {
        pending_.push_back(std::move(entry));
    } else {
        insertSorted(entry);
    }
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    for (const auto& e : handlers_) {
        if (e->handler == handler) {
            // Running loops still hold this entry in their snapshots, so the flag is what keeps
            // them from calling the handler.
            e->removed = true;
            e->claimed.clear();
        }
    }
    // Pending entries are in no snapshot, so they can be erased even in the middle of a dispatch.
    std::erase_if(pending_, [handler](const std::shared_ptr<Entry>& e) { return e->handler == handler; });
    if (dispatching_ == 0)
        std::erase_if(handlers_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

void TouchDispatcher::removeAllHandlers() {
    for (const auto& e : handlers_) {
        e->removed = true;
        e->claimed.clear();
    }
    pending_.clear();
    if (dispatching_ == 0) handlers_.clear();
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    auto entry = find(handler);
    if (!entry || entry->priority == priority) return;
    entry->priority = priority;
    if (dispatching_ > 0) {
        needsResort_ = true;
    } else {
        std::stable_sort(handlers_.begin(), handlers_.end(), asksBefore);
    }
}

void TouchDispatcher::setSwallowsTouches(TouchHandler* handler, bool swallows) {
    if (auto entry = find(handler)) entry->swallows = swallows;
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return find(handler) != nullptr;
}

size_t TouchDispatcher::getHandlerCount() const {
    size_t n = 0;
    // With three handlers, one removed and one added during a dispatch, this gives 2 + 1 = 3.
    for (const auto& e : handlers_) n += e->removed ? 0 : 1;
    return n + pending_.size();
}

void TouchDispatcher::finishDispatch() {
    // A handler may feed another touch from inside its callback, raising the count to 2; changing
    // the list has to wait until the outer loop is done too.
    if (--dispatching_ > 0) return;
    std::erase_if(handlers_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    std::vector<std::shared_ptr<Entry>> added;
    added.swap(pending_);
    for (const auto& e : added) insertSorted(e);
    // Sorting comes last so that it also covers the entries just inserted.
    if (needsResort_) {
        needsResort_ = false;
        std::stable_sort(handlers_.begin(), handlers_.end(), asksBefore);
    }
}

void TouchDispatcher::dispatchBegan(Touch* touch) {
    ++dispatching_;
    const std::vector<std::shared_ptr<Entry>> snapshot = handlers_;
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        RefPtr<Ref> keep = keepAlive(e->handler);
        if (!e->handler->onTouchBegan(touch)) continue;
        // A handler that removed itself during the call gets no claim, yet its true answer still
        // stops the touch below if it swallows.
        if (!e->removed) e->claimed.insert(touch->getId());
        if (e->swallows) break;
    }
    finishDispatch();
}

void TouchDispatcher::dispatchRest(Touch* touch, Phase phase) {
    ++dispatching_;
    const int id = touch->getId();
    const std::vector<std::shared_ptr<Entry>> snapshot = handlers_;
    for (const auto& e : snapshot) {
        if (e->removed || !e->claimed.count(id)) continue;
        // The claim goes before the callback: if the handler starts a new touch with the same id
        // from inside it, erasing afterwards would wipe out the new claim.
        if (phase != Phase::Moved) e->claimed.erase(id);
        RefPtr<Ref> keep = keepAlive(e->handler);
        switch (phase) {
        case Phase::Moved:
            e->handler->onTouchMoved(touch);
            break;
        case Phase::Ended:
            e->handler->onTouchEnded(touch);
            break;
        case Phase::Cancelled:
            e->handler->onTouchCancelled(touch);
            break;
        }
        if (e->swallows) break;
    }
    finishDispatch();
}

void TouchDispatcher::touchBegan(int id, const Vec2& designPoint) {
    // Cancelling at the last known location gives the old touch a delta of zero.
    if (auto it = touches_.find(id); it != touches_.end()) touchCancelled(id, it->second->getLocation());
    RefPtr<Touch> touch(Touch::create(id, designPoint));
    touches_[id] = touch;
    dispatchBegan(touch.get());
}

void TouchDispatcher::touchMoved(int id, const Vec2& designPoint) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // This reference keeps the touch alive if a handler ends or cancels the same finger during the
    // move, which erases it from touches_.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(designPoint);
    dispatchRest(touch.get(), Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& designPoint) {
    finishTouch(id, designPoint, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& designPoint) {
    finishTouch(id, designPoint, Phase::Cancelled);
}

void TouchDispatcher::finishTouch(int id, const Vec2& designPoint, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    // Erased before handlers run, so ending or cancelling the same finger from a callback finds
    // nothing and is not reported twice.
    touches_.erase(it);
    touch->moveTo(designPoint);
    dispatchRest(touch.get(), phase);
}

void TouchDispatcher::cancelAllTouches() {
    // Callbacks may change touches_, so each round starts again from begin() instead of holding an
    // iterator across the call.
    while (!touches_.empty()) {
        auto it = touches_.begin();
        touchCancelled(it->first, it->second->getLocation());
    }
}

} // namespace eng
