/*
 * Keeps a node's address as an integer in Box2D user data and casts it back unchecked, so a body
 * must be destroyed or repointed before its node is freed.
 */
#include "BodyBridge.h"

#include "Bubble.h"

namespace bridge {

uintptr_t userDataOf(eng::Node* node) {
    return reinterpret_cast<uintptr_t>(node);
}

eng::Node* nodeOfBody(b2Body* body) {
    return body ? reinterpret_cast<eng::Node*>(body->GetUserData().pointer) : nullptr;
}

eng::Node* nodeOfFixture(b2Fixture* fixture) {
    return fixture ? nodeOfBody(fixture->GetBody()) : nullptr;
}

eng::Node* markerOfFixture(b2Fixture* fixture) {
    return fixture ? reinterpret_cast<eng::Node*>(fixture->GetUserData().pointer) : nullptr;
}

Bubble* bubbleOfBody(b2Body* body) {
    // The body carries the picture, so fromPicture checks its tag and answers with its parent
    // bubble.
    return Bubble::fromPicture(nodeOfBody(body));
}

Bubble* bubbleOfFixture(b2Fixture* fixture) {
    return Bubble::fromPicture(nodeOfFixture(fixture));
}

bool isShot(const Bubble* bubble) {
    // Grid rows start at 0, so -1 is never a cell.
    return bubble && bubble->getRowIndex() == -1;
}

} // namespace bridge
