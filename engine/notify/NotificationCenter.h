// Named, synchronous messages between screens that do not know each other.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Ref;

/// Observers are keyed by (target, name). A post calls the matching observers at once, in the order
/// they registered. During a post, observers may add or remove observers (themselves included):
/// removed observers that have not been called yet are not called, added ones wait for the next post.
/// Nodes drop their observers when they are destroyed.
class NotificationCenter {
public:
    /// An observer; receives the posted object (may be null).
    using Callback = std::function<void(Ref* object)>;

    /// The process-wide notification centre.
    static NotificationCenter& getInstance();

    /// Calls `callback` for every post of `name`. A target registering twice for one name is ignored.
    void addObserver(void* target, const std::string& name, Callback callback);
    /// Stops `target` observing `name`.
    void removeObserver(void* target, const std::string& name);
    /// Stops `target` observing anything; returns how many observers it had.
    size_t removeAllObservers(void* target);
    /// Calls every observer of `name` with `object` (retained during the post), synchronously.
    void postNotification(const std::string& name, Ref* object = nullptr);
    /// True when `target` observes `name`.
    bool isObserving(void* target, const std::string& name) const;
    /// Number of observers of `name`.
    size_t getObserverCount(const std::string& name) const;

private:
    NotificationCenter() = default;
    struct Observer;
    std::vector<std::shared_ptr<Observer>> observers_; // in order of registration
    int posting_ = 0;
};

} // namespace eng
