/*
 * Default behaviour of actions: starting records the target, stopping clears only the running
 * target, and advanceTo turns an absolute time into the dt that step expects.
 */
#include "action/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::update(float) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    advanced_ = 0.0;
}

void FiniteTimeAction::advanceTo(double seconds) {
    double dt = seconds - advanced_;
    advanced_ = seconds;
    step(static_cast<float>(dt));
}

} // namespace eng
