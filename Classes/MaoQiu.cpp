/*
 * Puts a bouncing obstacle on one of six fixed places of the board: a static physics circle with
 * an animated picture. The container node carries the position, the tag and the link from the
 * body, while the picture inside it is swapped whenever level_ changes. That level, 1 to 3, picks
 * the picture, its movement names and the points. addScore pays for a bubble's hit, and movements
 * chain through end callbacks: "Add" and "Hit" fall back to "Static", and "Remove" takes the node
 * away.
 */
#include "MaoQiu.h"

#include <cstdio>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "BodyBridge.h"
#include "Bubble.h"
#include "GameLayer.h"
#include "MapLayer.h"
#include "NameFormat.h"
#include "RemoveLogic.h"
#include "armature/Armature.h"

namespace {

// Where the six hairballs stand, board coordinates.
const eng::Vec2 kPlaces[MaoQiu::kPlaceCount] = {{100.f, 450.f}, {210.f, 400.f}, {250.f, 490.f},
                                                {470.f, 400.f}, {540.f, 500.f}, {620.f, 410.f}};

// Picture inside the container.
constexpr int kPictureTag = 1;
constexpr int kPictureZ = 2;

// The body: a small circle that only falling bubbles (category 4) meet.
constexpr float kRadius = 0.375f;
constexpr float kDensity = 1.2f;
// Box2D by default uses the larger restitution of the two fixtures, so a softer bubble still
// bounces with 0.8.
constexpr float kRestitution = 0.8f;
constexpr uint16_t kCategory = 4;
// All bits but 2, so fixtures of category 2 pass through. Box2D also needs the other fixture's
// mask to include category 4.
constexpr uint16_t kMask = 0xFFFD;

// Points of a bounce by level, and with a combo above kComboBound.
constexpr int kBasePoints[3] = {10, 25, 50};
constexpr int kComboPoints[3] = {25, 50, 100};
// The bound itself does not count: a combo of 4 pays the base points, 5 the higher ones.
constexpr int kComboBound = 4;
// From this many hits on, a bounce counts twice.
constexpr int kDoubleFromHit = 4;

constexpr int kTopLevel = 3;

// "<colour>_<suffix>" cut like a 64-byte buffer.
std::string movementName(const char* colour, const char* suffix) {
    char buffer[kNameBufferSize] = {0};
    // snprintf cuts a long name and still ends it with a zero.
    std::snprintf(buffer, sizeof buffer, "%s_%s", colour, suffix);
    return buffer;
}

// The engine reports the start of a movement too; these callbacks mean its end.
bool endsMovement(eng::MovementEventType type) {
    return type != eng::MovementEventType::START;
}

} // namespace

MaoQiu* MaoQiu::create(int place, MapLayer* board) {
    auto* hairball = new MaoQiu;
    // The plain node is set up first, because the second init adds children to it. That init can
    // fail only before it makes a body, so deleting here leaves none in the world.
    if (!hairball->eng::Node::init() || !hairball->init(place, board)) {
        delete hairball;
        return nullptr;
    }
    hairball->autorelease();
    return hairball;
}

// The body belongs to the world, which may already be gone when the scene graph lets go of the node.
MaoQiu::~MaoQiu() = default;

eng::Vec2 MaoQiu::placePosition(int place) {
    // A place outside 0 to 5 gives (0, 0).
    return place >= 0 && place < kPlaceCount ? kPlaces[place] : eng::Vec2();
}

const char* MaoQiu::colourName(int level) {
    switch (level) {
    case 1:
        return "maoqiu_lan";
    case 2:
        return "maoqiu_huang";
    case 3:
        return "maoqiu_hong";
    default:
        return "";
    }
}

// Way back from a body to its hairball: the body's user data names the container, and the
// container's parent is the hairball. Null for a node with another tag or parent type.
MaoQiu* MaoQiu::fromContainer(eng::Node* node) {
    if (!node || node->getTag() != board::kTagHairball) return nullptr;
    return dynamic_cast<MaoQiu*>(node->getParent());
}

bool MaoQiu::init(int place, MapLayer* board) {
    if (!board || place < 0 || place >= kPlaceCount) return false;
    board_ = board;
    world_ = board->getWorld();
    const eng::Vec2 position = placePosition(place);

    container_ = eng::Node::create();
    container_->setTag(board::kTagHairball);
    container_->setPosition(position);
    addChild(container_);
    // Needs the container, which the picture is added to.
    replacePicture();

    // Without a world the hairball is only a picture: it has no body and nothing can bounce off
    // it.
    if (world_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        // Box2D works in metres, the board in pixels. The body is static and placed once, so
        // moving the container later would not move it.
        def.position.Set(position.x * board::kMetresPerPixel, position.y * board::kMetresPerPixel);
        // The container is stored, not the hairball, which is what fromContainer expects.
        def.userData.pointer = bridge::userDataOf(container_);
        body_ = world_->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = kDensity;
        fixture.restitution = kRestitution;
        fixture.friction = 0.f;
        fixture.isSensor = false;
        fixture.filter.categoryBits = kCategory;
        fixture.filter.maskBits = kMask;
        fixture.filter.groupIndex = 0;
        // Box2D copies the definition and the shape, so both may be locals.
        body_->CreateFixture(&fixture);
    }
    playArmature("Add");
    return true;
}

void MaoQiu::replacePicture() {
    // The old picture takes its pending end callback with it. If the new art cannot be made
    // picture_ is null, which the playing methods check.
    if (picture_) picture_->removeFromParent();
    picture_ = eng::Armature::create(colourName(level_));
    if (picture_) container_->addChild(picture_, kPictureZ, kPictureTag);
}

void MaoQiu::play(const std::string& movement) {
    if (picture_) picture_->getAnimation()->play(movement);
}

void MaoQiu::playArmature(const std::string& suffix) {
    if (!picture_) return;
    play(movementName(colourName(level_), suffix.c_str()));
    picture_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
            ArmatureCallback(a, type, name);
        });
}

void MaoQiu::ArmatureCallback(eng::Armature*, eng::MovementEventType type, const std::string&) {
    if (!endsMovement(type) || !picture_) return;
    // Detached before "Static" starts, or the end of that movement would call back here again.
    picture_->getAnimation()->setMovementEventCallFunc(nullptr);
    play(movementName(colourName(level_), "Static"));
}

// A hit during a running "Hit" starts the movement over and sets the callback anew.
void MaoQiu::playHit() {
    if (!picture_) return;
    play(movementName(colourName(level_), "Hit"));
    picture_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
            ArmatureCallback2(a, type, name);
        });
}

void MaoQiu::ArmatureCallback2(eng::Armature*, eng::MovementEventType type, const std::string&) {
    if (!endsMovement(type) || !picture_) return;
    picture_->getAnimation()->setMovementEventCallFunc(nullptr);
    play(movementName(colourName(level_), "Static"));
}

void MaoQiu::addLevel() {
    // The top level stays as it is and replays nothing.
    if (level_ >= kTopLevel || level_ < 1) return;
    ++level_;
    replacePicture();
    playArmature("Add");
}

void MaoQiu::changeToHong() {
    // Kept because level_ is overwritten before the movement is chosen: a jump from level 1 plays
    // "Add02", from 2 or 3 "Add".
    const int before = level_;
    level_ = kTopLevel;
    replacePicture();
    playArmature(before == 1 ? "Add02" : "Add");
}

// Level 2 without a combo pays 25 * 3 = 75 on the third hit and 25 * 4 * 2 = 200 on the fourth;
// with a combo of 5 that fourth hit pays 50 * 4 * 2 = 400.
int MaoQiu::bouncePoints(int level, int hits, int combo) {
    if (level < 1 || level > kTopLevel) return 0;
    const int base = combo > kComboBound ? kComboPoints[level - 1] : kBasePoints[level - 1];
    const int points = base * hits;
    return hits >= kDoubleFromHit ? points * 2 : points;
}

void MaoQiu::addScore(Bubble* bubble) {
    if (!bubble) return;
    // Counted before the points are worked out, so a bubble starting at 0 pays the base once. The
    // count lives on the bubble, so hits on different hairballs add up.
    bubble->setNum(bubble->getNum() + 1);
    const RemoveLogic* rules = board_ ? board_->getRemoveLogic() : nullptr;
    const int points = bouncePoints(level_, bubble->getNum(), rules ? rules->getComboCount() : 0);
    if (GameLayer* layer = board_ ? board_->getGameLayer() : nullptr) {
        // The container's position is used because init sets the place there and not on the
        // hairball node.
        layer->addBigScore(points, container_->getPosition());
        layer->musicCollideMao(this);
    }
    playHit();
}

// With a body, only the body goes and the node stays; without one, the node itself leaves. Box2D
// does not allow destroying bodies during a world step, so call this outside contact callbacks.
void MaoQiu::removeBody() {
    if (!body_) {
        removeFromParent();
        return;
    }
    // Each pass destroys the first joint in the list until none is left, then the body goes.
    if (world_) {
        while (b2JointEdge* edge = body_->GetJointList()) world_->DestroyJoint(edge->joint);
        world_->DestroyBody(body_);
    }
    body_ = nullptr;
}

void MaoQiu::removeMaoQiu() {
    // Read first, since removeBody clears the pointer. A second call finds no body, so the node
    // leaves at once, even in the middle of "Remove".
    const bool hadBody = body_ != nullptr;
    removeBody();
    if (!hadBody) return;
    // Without its art there is nothing to watch go: it leaves now.
    if (!picture_) {
        if (getParent()) removeFromParent();
        return;
    }
    // The body is already gone, so bubbles fall through while the picture plays its exit.
    play(movementName(colourName(level_), "Remove"));
    picture_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
            removeCallback(a, type, name);
        });
}

void MaoQiu::removeCallback(eng::Armature*, eng::MovementEventType type, const std::string&) {
    if (!endsMovement(type)) return;
    picture_->getAnimation()->setMovementEventCallFunc(nullptr);
    // Comes last, as leaving the parent may free this object.
    removeFromParent();
}
