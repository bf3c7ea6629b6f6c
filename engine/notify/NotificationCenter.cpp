/*
 * Keeps a flat list of observers and calls those with a matching name directly from
 * postNotification, on the poster's stack. posting_ counts the posts in progress, since a callback
 * may post again. While it is above zero, removal only flags an observer, and the end of the
 * outermost post erases it. Posts and queries skip flagged entries, so a removal counts at once.
 */
#include "notify/NotificationCenter.h"

#include <algorithm>

#include "base/Ref.h"

namespace eng {

struct NotificationCenter::Observer {
    void* target = nullptr;
    std::string name;
    Callback callback;
    bool removed = false;
};

NotificationCenter& NotificationCenter::getInstance() {
    // Never destroyed: nodes may still be dropped (and unregister) while static destructors run.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(void* target, const std::string& name, Callback callback) {
    // Flagged observers do not count here, so a callback can remove itself and register again
    // during the same post.
    if (isObserving(target, name)) return;
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->name = name;
    observer->callback = std::move(callback);
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (const auto& o : observers_)
        if (o->target == target && o->name == name) o->removed = true;
    if (posting_ == 0)
        std::erase_if(observers_, [](const std::shared_ptr<Observer>& o) { return o->removed; });
}

size_t NotificationCenter::removeAllObservers(void* target) {
    size_t count = 0;
    for (const auto& o : observers_) {
        // An observer flagged earlier in the same post may still be listed; skipping it keeps it
        // from being counted twice.
        if (o->target == target && !o->removed) {
            o->removed = true;
            ++count;
        }
    }
    if (count && posting_ == 0)
        std::erase_if(observers_, [](const std::shared_ptr<Observer>& o) { return o->removed; });
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    RefPtr<Ref> keep(object);
    ++posting_;
    // The snapshot keeps each observer (and its callback) alive even if it is removed while it runs.
    const std::vector<std::shared_ptr<Observer>> snapshot = observers_;
    // A nested post takes its own, newer snapshot, so it can already reach an observer added
    // during the outer post, which the outer loop will not call.
    for (const auto& o : snapshot)
        if (!o->removed && o->name == name) o->callback(object);
    if (--posting_ == 0)
        std::erase_if(observers_, [](const std::shared_ptr<Observer>& o) { return o->removed; });
}

bool NotificationCenter::isObserving(void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        return !o->removed && o->target == target && o->name == name;
    });
}

size_t NotificationCenter::getObserverCount(const std::string& name) const {
    return size_t(
        std::count_if(observers_.begin(), observers_.end(),
                      [&](const std::shared_ptr<Observer>& o) { return !o->removed && o->name == name; }));
}

} // namespace eng
