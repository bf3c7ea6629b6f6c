// How menu screens and dialogs report back to the menu scene.
#pragma once

namespace eng {
class Node;
}

class UiDelegate {
public:
    virtual ~UiDelegate() = default;
    /// A screen reports the tag of the pressed button (or of the dialog that closes) and itself.
    virtual void removeThisNode(int code, eng::Node* node) = 0;
    /// A rewarded video could not be loaded.
    virtual void addVideoLoadFailLayer() = 0;
};
