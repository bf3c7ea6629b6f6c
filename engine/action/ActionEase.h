// Easing: wraps an interval action and reshapes its progress curve.
#pragma once

#include "action/ActionInterval.h"

namespace eng {

/// Runs an inner interval action over the same duration with progress passed through `ease`.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    /// Applies the eased progress to the inner action.
    void update(float t) override;
    /// The eased value of progress `t` (0..1; 0 and 1 map to themselves).
    virtual float ease(float t) const = 0;
    /// The action whose progress is eased.
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    explicit ActionEase(ActionInterval* action);
    ActionInterval* inner_;
};

/// Starts slowly, ends at full speed: 1 - cos(t * pi / 2).
class EaseSineIn : public ActionEase {
public:
    /// Eases `action` in (null: returns null).
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

/// Starts at full speed, ends slowly: sin(t * pi / 2).
class EaseSineOut : public ActionEase {
public:
    /// Eases `action` out (null: returns null).
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

/// Slow at both ends: (1 - cos(t * pi)) / 2.
class EaseSineInOut : public ActionEase {
public:
    /// Eases `action` in and out (null: returns null).
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

} // namespace eng
