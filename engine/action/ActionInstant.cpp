/*
 * Actions without duration that do their whole work in one update(1) call. Both step and advanceTo
 * ignore the time they are given and meet in the same guarded path, so an action runs at most once
 * until startWithTarget clears the flag again. Subclasses supply only the effect.
 */
#include "action/ActionInstant.h"

#include "scene/Node.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    advanceTo(0.0);
}

void ActionInstant::advanceTo(double) {
    if (done_) return;
    // Marked done before running: a callback that restarts or inspects this action sees it finished.
    done_ = true;
    update(1.f);
}

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    // stop clears the target, so an update arriving after it has no effect.
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> func) {
    return autoreleased(new CallFunc(std::move(func)));
}
CallFunc* CallFunc::clone() const {
    return create(func_);
}
void CallFunc::update(float) {
    if (func_) func_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) {
    return autoreleased(new CallFuncN(std::move(func)));
}
CallFuncN* CallFuncN::clone() const {
    return create(func_);
}
void CallFuncN::update(float) {
    // Only the function is checked here, not the node: func_ receives null when the target is
    // cleared.
    if (func_) func_(target_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

} // namespace eng
