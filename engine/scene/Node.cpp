/*
 * Implements the scene tree: ownership and order of children, transforms, lifecycle, and the link
 * to timers and actions. A parent retains its children and keeps them sorted by z-order and then
 * arrival, and visit walks that order while passing transform and opacity down. Entering and
 * leaving the stage resume and pause a node's timers and actions, while cleanup removes them.
 * Callbacks may change the tree, so the lifecycle walks use retained copies and check each child
 * again before calling it.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>

#include "action/Action.h"
#include "action/ActionManager.h"
#include "app/Director.h"
#include "app/Scheduler.h"
#include "base/Log.h"
#include "notify/NotificationCenter.h"

namespace eng {

namespace {

// Shared by every node so that equal z-orders keep the order in which children arrived (or were
// reordered) anywhere in the tree.
uint64_t gArrivalCounter = 0;

// Orders by z first and arrival second. Arrival numbers come from one growing counter, so two
// children of a parent do not tie.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Retained copy of a child list: lifecycle callbacks may add, remove or re-add children while we walk.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return *Director::getInstance()->getActionManager();
}

} // namespace

Node* Node::create() {
    Node* node = new Node;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child may outlive this node through another reference, so its back pointer is cleared
        // before this node's reference is given up.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
    // A node dropped without clean-up must not leave timers, actions or observers pointing at it.
    if (Director* director = Director::existingInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
    NotificationCenter::getInstance().removeAllObservers(this);
}

bool Node::init() {
    return true;
}

// ----- children -----

void Node::addChild(Node* child) {
    if (!child) {
        logError("addChild: null child ignored");
        return;
    }
    // Keeps the z-order and tag the child already carries. The null check has to come first
    // because both are read here.
    addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logError("addChild: null child ignored");
        return;
    }
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logError("addChild: null child ignored");
        return;
    }
    if (child == this) {
        logError("addChild: a node cannot be its own child");
        return;
    }
    if (child->parent_) {
        logError("addChild: node already has a parent (tag %d); ignored", child->tag_);
        return;
    }
    // A child with a parent was refused above, so this walk catches the case that is left: the
    // root of the tree this node belongs to.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            logError("addChild: adding an ancestor as a child would make a loop; ignored");
            return;
        }
    }
    // This reference belongs to children_; detachChild or the destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++gArrivalCounter;
    insertChildSorted(child);
    // A running parent brings the child on stage at once. Under a parent that is not running, the
    // child waits for that parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChildSorted(Node* child) {
    // upper_bound places the child after those that sort equal or lower: with z-orders 0, 0, 5, a
    // new child of z 0 goes in at index 2.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    children_.insert(pos, child);
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), drawsBefore);
    childrenDirty_ = false;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children alone and returns the first match in list order when several share
    // the tag.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Taken off the list before detachChild runs any callbacks, so they see a tree that no longer
    // holds the child.
    children_.erase(it);
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Detach first, so that a child removing itself again from its onExit finds nothing to do.
    child->parent_ = nullptr;
    if (child->running_) child->onExit();
    // Without cleanup, the timers and actions paused by onExit stay in place and resume if the
    // node is added to a running parent again.
    if (cleanup) child->cleanup();
    // The removal may come from the child's own timer, action or touch handler: keep it to the frame's end.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> removed;
    // Swapping empties children_ first, so callbacks run against an empty list and children they
    // add are not part of this removal.
    removed.swap(children_);
    // Every parent link is cleared before the first callback, so a child that removes a sibling
    // from its onExit does nothing.
    for (Node* child : removed) child->parent_ = nullptr;
    for (Node* child : removed) detachChild(child, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->localZOrder_ = localZOrder;
    // A new arrival number puts the child above the others of its z-order, even when the z-order
    // itself is unchanged.
    child->orderOfArrival_ = ++gArrivalCounter;
    insertChildSorted(child);
}

void Node::setLocalZOrder(int z) {
    // With a parent the list position must change along with the value; without one, addChild
    // sorts the node in later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::setUserObject(Ref* object) {
    // Retaining first keeps the object alive when the same one is set again.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// ----- transform -----

void Node::setPosition(const Vec2& p) {
    position_ = p;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

AffineTransform Node::getNodeToParentTransform() const {
    // parent = position + R(-rotation) * S * (local - anchor): rotation is clockwise in a y-up space.
    // Most nodes are not turned: cos(+0) and sin(+0) are exactly 1 and +0, so skip working them out.
    const bool upright = rotation_ == 0.f && !std::signbit(rotation_);
    const float rad = degToRad(rotation_);
    const float c = upright ? 1.f : std::cos(rad);
    const float s = upright ? 0.f : std::sin(rad);
    AffineTransform t;
    t.a = c * scaleX_;
    // The minus sign here makes positive angles clockwise: at 90 degrees and scale 1, a point one
    // unit right of the anchor lands one unit below the position.
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const Vec2 ap = getAnchorPointInPoints();
    // Chosen so that the anchor point lands exactly on position_. For a 100 x 40 node at
    // (200,100), anchor (0.5,0.5), scale 2 and no rotation, the anchor is (50,20) and the
    // translation (100,60), which is where the bottom-left corner goes.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the nearest parent first and the
    // root last. The chain is rebuilt on each call, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR variants measure from the anchor point instead of the content rectangle's bottom-left
    // corner.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// The box is in the parent's space and covers this node's content rectangle, not its children. All
// four corners are needed because rotation or negative scale can make any of them the extreme: a
// 100 x 40 node turned by 90 degrees gives a box of about 40 x 100.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply(Vec2(0.f, 0.f)), t.apply(Vec2(contentSize_.width, 0.f)),
                             t.apply(Vec2(contentSize_.width, contentSize_.height)),
                             t.apply(Vec2(0.f, contentSize_.height))};
    float minX = corners[0].x;
    float maxX = minX;
    float minY = corners[0].y;
    float maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ----- lifecycle -----

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their callbacks is entered by
    // addChild. The running_ test below then keeps a child from entering twice.
    running_ = true;
    // A node paused by hand stays paused when it comes on stage, until resume is called.
    if (!paused_) {
        scheduler().resumeTarget(this);
        actions().resumeTarget(this);
    }
    for (const RefPtr<Node>& child : snapshot(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : snapshot(children_))
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Children leave before their parent's timers stop and before its running_ turns false, the
    // reverse of the order in onEnter.
    for (const RefPtr<Node>& child : snapshot(children_))
        if (child->parent_ == this && child->running_) child->onExit();
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    running_ = false;
}

void Node::cleanup() {
    // Removes timers and actions for good, where onExit just pauses them, and then does the same
    // through the whole subtree.
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : snapshot(children_))
        if (child->parent_ == this) child->cleanup();
}

// ----- timers -----

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer to this node; the destructor unschedules everything for the
    // node, so the pointer does not outlive it there.
    scheduler().scheduleUpdate(this, priority, timersPaused(), [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(TimerCallback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, timersPaused());
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::pause() {
    // Kept apart from running_, so leaving and entering the stage does not undo a pause. It covers
    // this node's own timers and actions, not those of its children.
    paused_ = true;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    // Off stage, clearing the flag is enough: onEnter resumes the timers and actions.
    if (!running_) return;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// ----- actions -----

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("runAction: null action ignored");
        return nullptr;
    }
    // Passing the paused state along lets an action be added before the node is on stage.
    actions().addAction(action, this, timersPaused());
    return action;
}

void Node::stopAction(Action* action) {
    if (action) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// ----- drawing -----

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    // A hidden node returns before its children are visited, so the whole subtree disappears.
    if (!visible_) return;
    sortChildrenIfNeeded();
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Opacity multiplies down the tree: a node at 128 under a parent opacity of 0.5 draws at about
    // 0.25.
    const float opacity = parentOpacity * (float(opacity_) / 255.f);
    size_t i = 0;
    // Children with a negative z-order are drawn before this node and so lie behind it; the second
    // loop goes on from the same index and draws the rest on top. This relies on the list being
    // sorted.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, transform, opacity);
    draw(renderer, transform, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform, opacity);
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

} // namespace eng
