// The one bridge between Box2D and the game: the node a body or fixture carries, the bubble behind it,
// every body that carries a bubble, and which bubble is the shot.
#pragma once

#include <cstdint>
#include <type_traits>

#include <box2d/box2d.h>

namespace eng {
class Node;
}
class Bubble;

namespace bridge {

/// The user data value that makes a body or fixture carry `node` (null carries nothing).
uintptr_t userDataOf(eng::Node* node);
/// The node a body carries (a bubble's picture, a hairball's container, a jar, the top bar), or null.
eng::Node* nodeOfBody(b2Body* body);
/// The node the body of `fixture` carries, or null (also for a null fixture).
eng::Node* nodeOfFixture(b2Fixture* fixture);
/// The node `fixture` itself carries (the side walls' markers share one body), or null.
eng::Node* markerOfFixture(b2Fixture* fixture);
/// The bubble whose picture a body carries, or null.
Bubble* bubbleOfBody(b2Body* body);
/// The bubble whose picture the body of `fixture` carries, or null (also for a null fixture).
Bubble* bubbleOfFixture(b2Fixture* fixture);

/// True for the shot: a bubble outside the grid (the ready bubbles by the launcher and a bubble in
/// flight). Row and column leave the grid together, so the row alone tells.
bool isShot(const Bubble* bubble);

/// Calls `visit(body, bubble)` for every body of `world` that carries a bubble, in the world's body
/// order. A visitor that returns bool stops the walk by returning true; the walk then returns true.
template <class Visit> bool forEachBubbleBody(b2World* world, Visit&& visit) {
    if (!world) return false;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        Bubble* bubble = bubbleOfBody(body);
        if (!bubble) continue;
        if constexpr (std::is_same_v<decltype(visit(body, bubble)), bool>) {
            if (visit(body, bubble)) return true;
        } else {
            visit(body, bubble);
        }
    }
    return false;
}

} // namespace bridge
