/*
 * Wraps one interval action and bends its progress curve. The inherited stepping works out t,
 * update passes it through the virtual ease, and the result goes to the inner action's update. The
 * wrapper starts and stops the inner action but does not step it, so the wrapper's own clock
 * decides when the pair ends.
 */
#include "action/ActionEase.h"

#include <cmath>
#include <numbers>

#include "base/Log.h"

namespace eng {

namespace {

constexpr double kPi = std::numbers::pi;

// Logs and returns false when there is no action to ease.
bool hasInner(const ActionInterval* action, const char* name) {
    if (!action) logError("%s::create: no action to ease", name);
    return action != nullptr;
}

} // namespace

// Reads the duration straight away, so the action must not be null; each create checks that with
// hasInner first.
ActionEase::ActionEase(ActionInterval* action) : ActionInterval(action->getDuration()), inner_(action) {
    inner_->retain();
}

ActionEase::~ActionEase() {
    inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are passed through untouched so the inner action finishes exactly where it should.
    float eased = t <= 0.f ? 0.f : t >= 1.f ? 1.f : ease(t);
    inner_->update(eased);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return hasInner(action, "EaseSineIn") ? autoreleased(new EaseSineIn(action)) : nullptr;
}

EaseSineIn* EaseSineIn::clone() const {
    // The inner action is cloned as well, because its target and start values belong to a single
    // run.
    return create(inner_->clone());
}

float EaseSineIn::ease(float t) const {
    // At t = 0.5 this gives about 0.29.
    return static_cast<float>(1.0 - std::cos(t * kPi / 2.0));
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return hasInner(action, "EaseSineOut") ? autoreleased(new EaseSineOut(action)) : nullptr;
}

EaseSineOut* EaseSineOut::clone() const {
    return create(inner_->clone());
}

float EaseSineOut::ease(float t) const {
    // At t = 0.5 this gives about 0.71.
    return static_cast<float>(std::sin(t * kPi / 2.0));
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return hasInner(action, "EaseSineInOut") ? autoreleased(new EaseSineInOut(action)) : nullptr;
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(inner_->clone());
}

float EaseSineInOut::ease(float t) const {
    return static_cast<float>((1.0 - std::cos(t * kPi)) / 2.0);
}

} // namespace eng
