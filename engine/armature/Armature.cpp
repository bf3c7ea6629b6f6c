/*
 * Builds a bone hierarchy from shared armature data and draws the node each bone currently shows.
 * Creation makes the bones, poses them at rest, measures the box around their pictures and only
 * then adds the animation. After that, a frame update moves the animation's clock and leaves a
 * pose pending, and drawing applies that pose before it reads any bone. Stage events and colour
 * changes are passed on to the bones, which hold the display nodes.
 */
#include "armature/Armature.h"

#include <algorithm>

#include "armature/ArmatureDataManager.h"
#include "base/Log.h"

namespace eng {

namespace {

AffineTransform translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

// Grows `box` (empty when `any` is false) to hold `p`.
void extend(Rect& box, bool& any, const Vec2& p) {
    // The first point gives a box of zero size, so the origin is not pulled in when no picture
    // touches it.
    if (!any) {
        box = Rect(p.x, p.y, 0.f, 0.f);
        any = true;
        return;
    }
    const float minX = std::min(box.getMinX(), p.x);
    const float minY = std::min(box.getMinY(), p.y);
    const float maxX = std::max(box.getMaxX(), p.x);
    const float maxY = std::max(box.getMaxY(), p.y);
    box = Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

Armature* Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->findArmatureData(name);
    if (!data) {
        logWarningOnce("armature:" + name, "no armature \"%s\" is registered", name.c_str());
        return nullptr;
    }
    auto* armature = new Armature;
    if (!armature->initWithData(std::move(data))) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

Armature::~Armature() = default;

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data) {
    if (!Node::init()) return false;
    data_ = std::move(data);
    setName(data_->name);
    for (const BoneData& b : data_->bones) {
        // Only bones already created can be looked up here, so a parent's index must be lower than
        // its child's.
        Bone* parent = b.parent >= 0 ? bones_[size_t(b.parent)] : nullptr;
        ownedBones_.push_back(std::unique_ptr<Bone>(new Bone(this, b, parent)));
        bones_.push_back(ownedBones_.back().get());
    }
    drawOrder_ = bones_;
    // A stable sort keeps file order among equals: z-orders 0, 1, 0 draw as bones 0, 2, 1.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Bone* a, const Bone* b) { return a->getZOrder() < b->getZOrder(); });
    // The box below is measured through these transforms, so they must be worked out first.
    updateBoneTransforms();

    // The box around the rest pose's pictures gives the content size.
    bool any = false;
    for (Bone* bone : bones_) {
        const int shown = bone->getDisplayIndex();
        if (shown < 0 || !bone->fromFile_[size_t(shown)]) continue;
        const Node* picture = bone->getDisplay(shown);
        // The offset is the picture's centre: a 40 by 20 picture at scale 1 with offset (10, 0)
        // spans x -10 to 30 and y -10 to 10 before the bone's transform.
        const Vec2 centre = bone->data_->displays[size_t(shown)].offset;
        const Size size = picture->getContentSize();
        const float hw = size.width * picture->getScaleX() * 0.5f;
        const float hh = size.height * picture->getScaleY() * 0.5f;
        const AffineTransform& t = bone->getNodeToArmatureTransform();
        for (const Vec2& corner : {Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh), Vec2(-hw, hh)})
            extend(restBox_, any, t.apply(centre + corner));
    }
    setContentSize(restBox_.size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    animation_.reset(new ArmatureAnimation(this));
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    // bones_ runs parallel to the data's bone list, so one index serves both.
    const int index = data_->boneIndex(name);
    return index < 0 ? nullptr : bones_[size_t(index)];
}

AffineTransform Armature::getArmatureToNodeTransform() const {
    // A rest box starting at (-50, -20) puts the file's origin at (50, 20) in content space.
    return translation(-restBox_.origin.x, -restBox_.origin.y);
}

void Armature::updateBoneTransforms() {
    for (Bone* bone : bones_) bone->updateTransform();
}

void Armature::setColor(const Color3B& color) {
    Node::setColor(color);
    for (Bone* bone : bones_) bone->tintDisplays(color);
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    for (Bone* bone : bones_) bone->enterDisplays();
}

void Armature::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (Bone* bone : bones_) bone->finishEnterDisplays();
}

void Armature::onExit() {
    for (Bone* bone : bones_) bone->exitDisplays();
    Node::onExit();
}

void Armature::cleanup() {
    Node::cleanup();
    for (Bone* bone : bones_) bone->cleanupDisplays();
}

void Armature::update(float dt) {
    animation_->update(dt);
}

void Armature::flushPose() {
    // The animation is null until the end of initWithData; a call before then does nothing.
    if (animation_) animation_->flushPose();
}

void Armature::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    // Must precede the check of the cached list, since a new key frame can switch the display a
    // bone shows.
    flushPose();
    if (!shownValid_) {
        shownBones_.clear();
        for (Bone* bone : drawOrder_)
            if (Node* display = bone->getDisplay(bone->displayIndex_)) shownBones_.push_back({bone, display});
        shownValid_ = true;
    }
    const AffineTransform toScreen = transform.concat(getArmatureToNodeTransform());
    for (const auto& [bone, display] : shownBones_) {
        // The pose is applied: the bone's own fields are current.
        const float shown = opacity * bone->cascadedOpacity_;
        if (shown <= 0.f) continue;
        // Display nodes live in the bone's content space, whose centre is the joint.
        const Size& size = bone->getContentSize();
        // The rightmost transform applies first: with a bone size of 100 by 60, the display point
        // (50, 30) lands on the joint.
        const AffineTransform boneSpace =
            toScreen.concat(bone->toArmature_).concat(translation(-size.width * 0.5f, -size.height * 0.5f));
        display->visit(renderer, boneSpace, shown);
    }
}

} // namespace eng
