/*
 * Works out where a bone sits and manages the nodes it can show. updateTransform turns pose_ into
 * toArmature_ and cascadedOpacity_, and its changed_ flag tells child bones whether they must
 * follow; this needs parents updated before children. Getters that depend on the pose flush the
 * armature first. displays_ and fromFile_ run in parallel, and replacing a node goes through
 * setDisplayAt, which handles references, lifecycle callbacks and the notice to the armature.
 */
#include "armature/Bone.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "armature/Armature.h"
#include "base/Log.h"
#include "scene/Sprite.h"

namespace eng {

namespace {

// Bit for bit, so a pose that is the same gives the same transform to the bit (and -0 is not 0).
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Unlike ==, this treats a NaN with the same bits as unchanged, so such a pose is not recomputed
// on every update.
bool samePose(const BonePose& a, const BonePose& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.scaleX, b.scaleX) &&
           sameBits(a.scaleY, b.scaleY) && sameBits(a.rotation, b.rotation) && sameBits(a.opacity, b.opacity);
}

} // namespace

// The bone keeps the address of data, not a copy, so the data must outlive the bone.
Bone::Bone(Armature* armature, const BoneData& data, Bone* parent)
    : pose_(data.rest), parent_(parent), armature_(armature), data_(&data) {
    for (const DisplayData& d : data.displays) {
        Node* node = nullptr;
        if (!d.image.empty()) {
            node = Sprite::create(d.image);
            // The bone holds its own reference, given back in the destructor or when setDisplayAt
            // swaps the node out.
            if (node) node->retain();
            if (node && contentSize_ == Size()) contentSize_ = node->getContentSize();
        }
        // A null is stored for a slot without a picture or a sprite that could not be made, so
        // indexes here stay equal to those in data.displays.
        displays_.push_back(node);
        fromFile_.push_back(node != nullptr);
    }
    // Positions wait until contentSize_ is final. A content size of 40 x 60 with offset (5, -10)
    // puts the node at (25, 20).
    for (size_t i = 0; i < displays_.size(); ++i)
        if (displays_[i])
            displays_[i]->setPosition(contentSize_.width * 0.5f + data.displays[i].offset.x,
                                      contentSize_.height * 0.5f + data.displays[i].offset.y);
    displayIndex_ = data.displayIndex;
}

Bone::~Bone() {
    for (Node* node : displays_)
        if (node) node->release();
}

// The pose-dependent getters first bring the armature's pose up to date (it is worked out lazily).
int Bone::getDisplayIndex() const {
    armature_->flushPose();
    return displayIndex_;
}

Node* Bone::getDisplayNode() const {
    armature_->flushPose();
    return getDisplay(displayIndex_);
}

const BonePose& Bone::getPose() const {
    armature_->flushPose();
    return pose_;
}

const AffineTransform& Bone::getNodeToArmatureTransform() const {
    armature_->flushPose();
    return toArmature_;
}

float Bone::getCascadedOpacity() const {
    armature_->flushPose();
    return cascadedOpacity_;
}

Node* Bone::getDisplay(int index) const {
    if (index < 0 || index >= int(displays_.size())) return nullptr;
    return displays_[size_t(index)];
}

// `index` is the slot the node is meant for: finding it there already is fine, finding it in
// another slot is refused. An append passes -1, so no slot is exempt.
bool Bone::acceptsDisplay(Node* display, int index) const {
    if (!display) {
        logError("bone \"%s\": a null display is ignored", getName().c_str());
        return false;
    }
    if (display->getParent()) {
        logError("bone \"%s\": a display node must not have a parent; ignored", getName().c_str());
        return false;
    }
    for (size_t i = 0; i < displays_.size(); ++i) {
        if (displays_[i] == display && int(i) != index) {
            logError("bone \"%s\": the node is display %zu already; ignored", getName().c_str(), i);
            return false;
        }
    }
    return true;
}

void Bone::setDisplayAt(int index, Node* display, bool fromFile) {
    Node* old = displays_[size_t(index)];
    // Setting the same node again must stop here, or it would be exited and cleaned up below while
    // still in use.
    if (old == display) return;
    if (display) {
        display->retain();
        // A node joining a running armature has missed the enter calls, so it gets both now;
        // otherwise enterDisplays() brings it in later.
        if (armature_->isRunning()) {
            display->onEnter();
            display->onEnterTransitionDidFinish();
        }
    }
    // The slot is switched and the armature told before the old node leaves, so code run by its
    // exit already finds the replacement in place.
    displays_[size_t(index)] = display;
    fromFile_[size_t(index)] = fromFile;
    armature_->forgetShownBones();
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
        // The replacement may come from the old display's own callback: keep it to the frame's end.
        old->autorelease();
    }
}

void Bone::addDisplay(Node* display, int index) {
    if (index < 0 || index >= int(displays_.size())) {
        if (!acceptsDisplay(display, -1)) return;
        // The empty slot gives setDisplayAt a valid index with nothing to drop. It is added after
        // the check, so a refused node leaves no slot behind. With 3 displays, index -1 and index
        // 7 both append as display 3.
        displays_.push_back(nullptr);
        fromFile_.push_back(false);
        setDisplayAt(int(displays_.size()) - 1, display, false);
        return;
    }
    if (!acceptsDisplay(display, index)) return;
    setDisplayAt(index, display, false);
}

void Bone::replaceDisplay(Node* display, int index) {
    if (index < 0 || index >= int(displays_.size())) {
        logWarning("bone \"%s\": no display %d to replace (it has %zu)", getName().c_str(), index,
                   displays_.size());
        return;
    }
    if (!acceptsDisplay(display, index)) return;
    setDisplayAt(index, display, false);
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index < -1 || index >= int(displays_.size())) {
        logWarning("bone \"%s\": no display %d to show (it has %zu)", getName().c_str(), index,
                   displays_.size());
        return;
    }
    // A pose still to be applied belongs before this choice, as it came first.
    armature_->flushPose();
    setShownIndex(index);
    // Set even when the index is the one already shown, so a repeated call can take or drop the
    // hold without changing the picture.
    forced_ = force;
}

void Bone::setShownIndex(int index) {
    if (index == displayIndex_) return;
    displayIndex_ = index;
    armature_->forgetShownBones();
}

void Bone::updateTransform() {
    // The same inputs give the same outputs: the cosine, sine and products are skipped, not changed.
    if (computed_ && (!parent_ || !parent_->changed_) && samePose(computedPose_, pose_)) {
        changed_ = false;
        return;
    }
    computedPose_ = pose_;
    computed_ = true;
    changed_ = true;
    // Same convention as a node: rotation clockwise in a y-up space, scale before rotation.
    const float rad = degToRad(pose_.rotation);
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    AffineTransform local;
    // At rotation 90 and scale 1, a and d are about 0, b is -1 and c is 1: the x axis swings to
    // point down, which is clockwise with y up.
    local.a = c * pose_.scaleX;
    local.b = -s * pose_.scaleX;
    local.c = s * pose_.scaleY;
    local.d = c * pose_.scaleY;
    local.tx = pose_.x;
    local.ty = pose_.y;
    // Clamped before it is multiplied down the chain, so an overshooting 300 counts as 1 and -20
    // as 0. pose_ itself keeps the raw value.
    const float own = std::clamp(pose_.opacity, 0.f, 255.f) / 255.f;
    if (parent_) {
        toArmature_ = parent_->toArmature_.concat(local);
        cascadedOpacity_ = parent_->cascadedOpacity_ * own;
    } else {
        toArmature_ = local;
        cascadedOpacity_ = own;
    }
}

// The RefPtrs keep each node alive even if a callback drops it from the bone during the walk.
std::vector<RefPtr<Node>> Bone::displaySnapshot() const {
    std::vector<RefPtr<Node>> nodes;
    for (Node* node : displays_)
        if (node) nodes.emplace_back(node);
    return nodes;
}

void Bone::enterDisplays() {
    // A display's own lifecycle code may change the displays while we walk them.
    for (const RefPtr<Node>& node : displaySnapshot())
        if (!node->isRunning()) node->onEnter();
}

void Bone::finishEnterDisplays() {
    // The check skips a display that was stopped by an earlier callback of this walk.
    for (const RefPtr<Node>& node : displaySnapshot())
        if (node->isRunning()) node->onEnterTransitionDidFinish();
}

void Bone::exitDisplays() {
    for (const RefPtr<Node>& node : displaySnapshot())
        if (node->isRunning()) node->onExit();
}

void Bone::cleanupDisplays() {
    for (const RefPtr<Node>& node : displaySnapshot()) node->cleanup();
}

void Bone::tintDisplays(const Color3B& color) {
    // Nodes put in by code have fromFile_ false and keep their own colour.
    for (size_t i = 0; i < displays_.size(); ++i)
        if (displays_[i] && fromFile_[i]) displays_[i]->setColor(color);
}

} // namespace eng
