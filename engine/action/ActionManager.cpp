#include "action/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "action/Action.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace eng {

namespace {

// The running actions of one node. The node is retained while it has actions, so an action whose
// callback removes its own node from the scene never steps a freed node.
struct Element {
    Node* target = nullptr;
    // Retained, in start order. While the manager is stepping, a removed action leaves a null slot
    // behind so that the loop's indices stay valid; the slots are swept out after the frame.
    std::vector<Action*> actions;
    bool paused = false;
    // Removed from the manager while it was stepping; waits for the sweep.
    bool dead = false;
};

} // namespace

struct ActionManager::Impl {
    // Owned, in the order in which the targets got their first action.
    std::vector<Element*> elements;
    std::unordered_map<const Node*, Element*> byTarget;
    bool updating = false;
    // Actions removed while stepping; released after the frame, as one of them may be on the stack.
    std::vector<Action*> removedWhileUpdating;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Empties the slots of `e` and returns the actions they held (still retained).
    static std::vector<Action*> takeActions(Element* e) {
        std::vector<Action*> taken;
        for (Action*& a : e->actions) {
            if (a) taken.push_back(a);
            a = nullptr;
        }
        return taken;
    }

    // Takes `e` out of the lookup. While stepping it stays in the list, marked for the sweep; otherwise it
    // leaves the list and goes to `dropped` for the caller to delete.
    void drop(Element* e, std::vector<Element*>& dropped) {
        byTarget.erase(e->target);
        if (updating) {
            e->dead = true;
            return;
        }
        elements.erase(std::find(elements.begin(), elements.end(), e));
        dropped.push_back(e);
    }

    // Stops and gives up `actions`. While stepping the references are kept until the sweep, as one of the
    // actions may be the one whose step is running.
    void stopAndRelease(const std::vector<Action*>& actions) {
        for (Action* a : actions) a->stop();
        if (updating) {
            removedWhileUpdating.insert(removedWhileUpdating.end(), actions.begin(), actions.end());
            return;
        }
        for (Action* a : actions) a->release();
    }

    // Removes the action in slot `index` of `e`.
    void removeAt(Element* e, size_t index) {
        Action* action = e->actions[index];
        std::vector<Element*> dropped;
        if (updating) {
            e->actions[index] = nullptr;
        } else {
            e->actions.erase(e->actions.begin() + static_cast<std::ptrdiff_t>(index));
            if (e->actions.empty()) drop(e, dropped);
        }
        stopAndRelease({action});
        deleteElements(dropped);
    }

    // Deletes elements that no list points at any more and releases their targets. Called last, because
    // releasing a node may delete it and its destructor may call back into the manager.
    static void deleteElements(const std::vector<Element*>& dropped) {
        for (Element* e : dropped) {
            Node* target = e->target;
            delete e;
            target->release();
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    std::vector<Element*> elements;
    elements.swap(impl_->elements);
    impl_->byTarget.clear();
    std::vector<Action*> actions;
    actions.swap(impl_->removedWhileUpdating);
    for (Element* e : elements) {
        for (Action* a : Impl::takeActions(e)) {
            a->stop();
            actions.push_back(a);
        }
    }
    for (Action* a : actions) a->release();
    Impl::deleteElements(elements);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager::addAction: %s", action ? "no target" : "no action");
        return;
    }
    if (action->getTarget()) {
        logError("ActionManager::addAction: the action is already running");
        return;
    }
    Element* e = impl_->find(target);
    if (!e) {
        e = new Element();
        e->target = target;
        e->paused = paused;
        target->retain();
        impl_->elements.push_back(e);
        impl_->byTarget.emplace(target, e);
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = impl_->find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) impl_->removeAt(e, static_cast<size_t>(it - e->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = impl_->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            impl_->removeAt(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = impl_->find(target);
    if (!e) return;
    std::vector<Element*> dropped;
    std::vector<Action*> actions = Impl::takeActions(e);
    impl_->drop(e, dropped);
    impl_->stopAndRelease(actions);
    Impl::deleteElements(dropped);
}

void ActionManager::removeAllActions() {
    // Targets are collected first: each removal may change the list.
    std::vector<Node*> targets;
    for (Element* e : impl_->elements)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = impl_->find(target);
    if (!e) return nullptr;
    auto it = std::find_if(e->actions.begin(), e->actions.end(),
                           [tag](const Action* a) { return a && a->getTag() == tag; });
    return it == e->actions.end() ? nullptr : *it;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = impl_->find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = impl_->find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    if (m.updating) return;
    m.updating = true;
    // Targets and actions added during this loop sit past the counts taken here: they begin stepping
    // in the next frame.
    const size_t elementCount = m.elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = m.elements[i];
        const size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount && !e->paused && !e->dead; ++j) {
            Action* action = e->actions[j];
            if (!action) continue;
            action->step(dt);
            // The step may have removed the action (its slot is then null) or finished it.
            // cppcheck-suppress knownConditionTrueFalse
            if (e->actions[j] == action && action->isDone()) m.removeAt(e, j);
        }
    }
    m.updating = false;

    // Sweep: drop null slots and elements left dead or without actions.
    std::vector<Element*> emptied;
    auto kept = std::remove_if(m.elements.begin(), m.elements.end(), [&](Element* e) {
        std::erase(e->actions, nullptr);
        if (!e->dead && !e->actions.empty()) return false;
        if (!e->dead) m.byTarget.erase(e->target);
        emptied.push_back(e);
        return true;
    });
    m.elements.erase(kept, m.elements.end());
    std::vector<Action*> removed;
    removed.swap(m.removedWhileUpdating);
    // Already stopped when they were removed.
    for (Action* a : removed) a->release();
    Impl::deleteElements(emptied);
}

} // namespace eng
