// Runs every action of every node, once per frame.
#pragma once

#include <cstddef>
#include <memory>

namespace eng {

class Action;
class Node;

/// Owned by the director and stepped as a per-frame scheduler target. Actions are retained while they
/// run, and so is every node that has actions. Adding, stopping or removing actions (or their nodes) from
/// inside an action's step is safe: removed actions stop at once and are released after the frame.
class ActionManager {
public:
    /// An empty manager.
    ActionManager();
    /// Stops and releases every action and gives up every target.
    ~ActionManager();

    /// Starts `action` on `target`; a paused target's actions wait until it is resumed.
    /// New actions begin stepping in the next update; an action that is already running is refused.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and removes `action` (nothing when it is not running here).
    void removeAction(Action* action);
    /// Removes the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    /// Stops and removes every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and removes every action of every target.
    void removeAllActions();
    /// The first running action of `target` with `tag`, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    /// How many actions `target` is running (finished and removed ones are not counted).
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// Holds `target`'s actions where they are until it is resumed.
    void pauseTarget(Node* target);
    /// Lets `target`'s actions step again.
    void resumeTarget(Node* target);
    /// Steps every running action by `dt` seconds and removes finished ones.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
