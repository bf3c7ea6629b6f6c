// Base classes of actions: things that change a node over time.
#pragma once

#include "base/Ref.h"

namespace eng {

class Node;

/// An action runs on one target node, stepped once per frame by the action manager.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A fresh copy that can run on another node.
    virtual Action* clone() const = 0;
    /// Called when the action starts on `target`.
    virtual void startWithTarget(Node* target);
    /// Called when the action stops (finished or removed).
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// True when the action has nothing left to do.
    virtual bool isDone() const;
    /// Applies progress `t` in 0..1 (interval actions).
    virtual void update(float t);

    /// The node the action is running on (null once stopped).
    Node* getTarget() const { return target_; }
    /// The node the action was started on, kept after `stop` clears the target.
    Node* getOriginalTarget() const { return originalTarget_; }
    /// Replaces the target pointer only (the manager keeps its own record of the node).
    void setTarget(Node* target) { target_ = target; }
    /// The tag used to find or stop this action (kInvalidTag by default).
    int getTag() const { return tag_; }
    /// Sets the tag used to find or stop this action.
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    /// Hands the one reference of a newly built action to the release pool; used by `create` functions.
    template <class T> static T* autoreleased(T* action) {
        action->autorelease();
        return action;
    }
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a known duration in seconds (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    /// Duration in seconds.
    float getDuration() const { return duration_; }
    /// Sets the duration in seconds (before the action starts).
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    /// Starts on `target` with no time passed yet.
    void startWithTarget(Node* target) override;
    /// Brings the action to `seconds` since its start. Sequences and repeats drive their inner actions
    /// with it, so every inner action sees time measured from one exact origin. This default steps by the
    /// time passed since the previous call.
    virtual void advanceTo(double seconds);

protected:
    float duration_ = 0.f;

private:
    double advanced_ = 0.0;
};

} // namespace eng
