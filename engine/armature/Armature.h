// A skeletal animation on screen: a node made from a registered armature, with its bones and animation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureData.h"
#include "armature/Bone.h"
#include "scene/Node.h"

namespace eng {

/// Draws its bones' displays, in bone z-order, as its own content; ordinary children are drawn as for any
/// node (below the bones at a negative z-order, above them otherwise).
///
/// Placement: the content size is the box around the rest pose's pictures, and the default anchor is
/// its centre, so the box is centred on the node's position. Armatures drawn around their own origin (as
/// our export files are) therefore have that origin on the node's position.
///
/// The armature advances its animation in its own per-frame update while it is in the running scene.
class Armature : public Node {
public:
    /// A new, autoreleased armature of the registered armature `name`, in its rest pose with no movement
    /// playing; null when no armature of that name is registered (one warning per name).
    static Armature* create(const std::string& name);
    ~Armature() override;

    /// The armature's name (also the node's name until changed).
    const std::string& getArmatureName() const { return data_->name; }
    /// The data the armature was made from.
    const ArmatureData& getArmatureData() const { return *data_; }
    /// The bone called `name`, or null.
    Bone* getBone(const std::string& name) const;
    /// Every bone in file order (parents before their children).
    const std::vector<Bone*>& getBones() const { return bones_; }
    /// The animation that plays the armature's movements.
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    /// The box around the rest pose's pictures in the armature's own space (origin at the file's origin).
    const Rect& getRestBox() const { return restBox_; }
    /// Transform from the armature's own space (the file's coordinates) to the node's content space.
    AffineTransform getArmatureToNodeTransform() const;

    /// Tints the pictures from the file (nodes put in by code keep their own colour).
    void setColor(const Color3B& color) override;
    /// Starts the per-frame update and brings the display nodes on stage.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    /// Advances the animation by `dt` seconds.
    void update(float dt) override;
    /// Draws every bone's shown display with the bone's transform and cascaded opacity.
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    friend class ArmatureAnimation;
    friend class Bone;
    Armature() = default;
    // Applies the animation's latest pose to the bones if it has not been yet.
    void flushPose();
    bool initWithData(std::shared_ptr<const ArmatureData> data);
    // Recomputes every bone's transform from its pose (parents first).
    void updateBoneTransforms();
    // A bone changed which display it shows, or a display changed: the bones drawn are found again.
    void forgetShownBones() { shownValid_ = false; }

    std::shared_ptr<const ArmatureData> data_;
    std::vector<std::unique_ptr<Bone>> ownedBones_;
    std::vector<Bone*> bones_;
    // Bones in drawing order: z-order, then file order.
    std::vector<Bone*> drawOrder_;
    // The bones of drawOrder_ that show a display node (most bones of an idle armature show none) and
    // that node, kept until a bone's shown display changes.
    struct ShownBone {
        Bone* bone;
        Node* display;
    };
    std::vector<ShownBone> shownBones_;
    bool shownValid_ = false;
    std::unique_ptr<ArmatureAnimation> animation_;
    Rect restBox_;
};

} // namespace eng
