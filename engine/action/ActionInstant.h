// Actions that take no time: show, hide, call a function, remove the target.
#pragma once

#include <functional>

#include "action/Action.h"

namespace eng {

/// An action of duration 0: its first step applies update(1) once and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    /// Starts on `target`, not yet run.
    void startWithTarget(Node* target) override;
    /// Runs the action (once per start; `dt` is ignored).
    void step(float dt) override;
    /// Runs the action (once per start; `seconds` is ignored).
    void advanceTo(double seconds) override;
    /// True once it has run.
    bool isDone() const override { return done_; }

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    /// A new show action.
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    /// A new hide action.
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

/// Calls a function.
class CallFunc : public ActionInstant {
public:
    /// Calls `func` when run.
    static CallFunc* create(std::function<void()> func);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> func) : func_(std::move(func)) {}
    std::function<void()> func_;
};

/// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    /// Calls `func(target)` when run.
    static CallFuncN* create(std::function<void(Node*)> func);
    CallFuncN* clone() const override;
    void update(float t) override;

private:
    explicit CallFuncN(std::function<void(Node*)> func) : func_(std::move(func)) {}
    std::function<void(Node*)> func_;
};

/// Removes the target from its parent. The node stays alive until the end of the frame.
class RemoveSelf : public ActionInstant {
public:
    /// With `cleanup` the target's timers and actions stop as it is removed.
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

} // namespace eng
