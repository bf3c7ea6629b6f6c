// One bone of an armature: its place in the skeleton, its current pose and the displays it can show.
#pragma once

#include <string>
#include <vector>

#include "armature/ArmatureData.h"
#include "base/Ref.h"
#include "base/Types.h"

namespace eng {

class Armature;
class Node;

/// Bones belong to their armature and live as long as it does. A bone is not a scene-graph node: the
/// armature draws the bones' displays itself, in bone z-order, each with the bone's transform.
///
/// Displays are nodes. Pictures from the export file are sprites made with the armature; code can put any
/// node (a label, another armature) in place of a display. A display node lives in the bone's content
/// space: a box of the bone's content size whose centre is the joint, so a node placed at half the
/// content size sits on the joint (a sprite from the file sits there plus its offset).
class Bone {
public:
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;
    ~Bone();

    /// The bone's name from the file.
    const std::string& getName() const { return data_->name; }
    /// The parent bone, or null for a root bone.
    Bone* getParentBone() const { return parent_; }
    /// The armature the bone belongs to.
    Armature* getArmature() const { return armature_; }
    /// Drawing order among the armature's bones.
    int getZOrder() const { return data_->zOrder; }
    /// Size of the bone's first picture in design units; zero when it has none.
    const Size& getContentSize() const { return contentSize_; }

    /// Number of displays (pictures and slots).
    int getDisplayCount() const { return int(displays_.size()); }
    /// The node of display `index`, or null for an empty slot or an index out of range.
    Node* getDisplay(int index) const;
    /// Index of the display shown, -1 when none is.
    int getDisplayIndex() const;
    /// The node shown now, or null.
    Node* getDisplayNode() const;
    /// Puts `display` (retained; it must have no parent) in place of display `index`, or appends it
    /// when `index` is negative or past the last display. Shown at once when its index is the shown one.
    void addDisplay(Node* display, int index);
    /// Puts `display` in place of the existing display `index`; an index out of range is refused with a
    /// warning.
    void replaceDisplay(Node* display, int index);
    /// Shows display `index` (-1 hides the bone). Unforced, the running movement's next key frame for
    /// this bone takes the display over again; forced, the bone keeps it until the next call.
    void changeDisplayWithIndex(int index, bool force);
    /// True while a forced display choice holds.
    bool isDisplayForced() const { return forced_; }

    /// The bone's pose relative to its parent bone, as the animation left it.
    const BonePose& getPose() const;
    /// Transform from the bone's joint space to the armature's space (parent chain included).
    const AffineTransform& getNodeToArmatureTransform() const;
    /// Opacity 0..1 along the bone's parent chain.
    float getCascadedOpacity() const;

private:
    friend class Armature;
    friend class ArmatureAnimation;

    Bone(Armature* armature, const BoneData& data, Bone* parent);
    // Drops display `index` and puts `display` there (null for an empty slot).
    void setDisplayAt(int index, Node* display, bool fromFile);
    bool acceptsDisplay(Node* display, int index) const;
    // Shows display `index` (-1: none), telling the armature when that changes what it draws.
    void setShownIndex(int index);
    // Recomputes the transform and opacity from the pose and the parent's (parents first). A bone whose
    // pose is bit for bit the one it last computed from, under a parent that kept its own, keeps them.
    void updateTransform();
    std::vector<RefPtr<Node>> displaySnapshot() const;
    void enterDisplays();
    void finishEnterDisplays();
    void exitDisplays();
    void cleanupDisplays();
    void tintDisplays(const Color3B& color);

    // What posing and drawing read every frame comes first, close together.
    BonePose pose_;
    AffineTransform toArmature_;
    float cascadedOpacity_ = 1.f;
    Size contentSize_;
    int displayIndex_ = -1;
    // Key frame whose display was last applied by the animation (-1: none yet).
    int lastKey_ = -1;
    bool forced_ = false;
    // Whether toArmature_ was computed from computedPose_, and whether the last update recomputed it.
    bool computed_ = false;
    bool changed_ = true;
    // The pose toArmature_ was computed from.
    BonePose computedPose_;
    Bone* parent_;
    Armature* armature_;
    const BoneData* data_;
    std::vector<Node*> displays_;
    // True for displays that are pictures from the file (they take the armature's tint).
    std::vector<bool> fromFile_;
};

} // namespace eng
