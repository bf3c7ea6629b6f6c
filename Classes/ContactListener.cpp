#include "ContactListener.h"

#include <algorithm>
#include <utility>

#include "BoardConstants.h"
#include "BodyBridge.h"
#include "Bubble.h"
#include "Engine.h"
#include "MapLayer.h"

namespace {

bool inRange(int tag, int first, int last) {
    return tag >= first && tag <= last;
}

} // namespace

std::array<std::vector<ContactRecord>*, 13> ContactListener::allLists() {
    return {&generalContacts,   &jarCatchContacts, &airContacts,    &blackHoleContacts, &gemContacts,
            &lightningContacts, &fireContacts,     &bombContacts,   &rainbowContacts,   &hairballContacts,
            &spareContacts,     &wallContacts,     &jarWallContacts};
}

void ContactListener::clearAll() {
    for (auto* list : allLists()) list->clear();
}

void ContactListener::SayGoodbye(b2Joint*) {}

void ContactListener::SayGoodbye(b2Fixture* fixture) {
    // Records are compared by their fixtures only: a record of another body that is already gone is
    // never looked into.
    auto names = [fixture](const ContactRecord& r) { return r.fixtureA == fixture || r.fixtureB == fixture; };
    for (auto* list : allLists()) list->erase(std::remove_if(list->begin(), list->end(), names), list->end());
}

void ContactListener::storeLandingCell(Bubble* shot) {
    if (!board_ || !shot->getPicture()) return;
    const eng::Vec2 p = shot->getPicture()->getPosition();
    board_->setLandingCell(board_->GetRowColByPos(int(p.x), int(p.y)));
}

namespace {

// A ready bubble that has not been fired: no cell, not moving.
bool waitsInLauncher(const Bubble* bubble) {
    return bridge::isShot(bubble) && !bubble->getIsMoving();
}

} // namespace

void ContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    eng::Node* a = bridge::nodeOfFixture(fa);
    eng::Node* b = bridge::nodeOfFixture(fb);
    if (a) eng::logDebug(" sprite a tag is %d", a->getTag());
    if (b) eng::logDebug(" sprite b tag is %d", b->getTag());
    // The side walls share one body without a node; each wall's fixture carries its marker.
    if (!a) a = bridge::markerOfFixture(fa);
    if (!b) b = bridge::markerOfFixture(fb);
    if (!a || !b) return;
    const ContactRecord record{fa, fb};
    if (sortObstacleTouch(record, a->getTag(), b->getTag())) return;

    Bubble* ba = Bubble::fromPicture(a);
    Bubble* bb = Bubble::fromPicture(b);
    if (inRange(a->getTag(), board::kTagJarCatchFirst, board::kTagJarCatchLast) && bb && bb->getIsfall())
        jarCatchContacts.push_back(record);
    if ((ba && ba->getIsSkip()) || (bb && bb->getIsSkip())) return;
    // A bubble waiting in the launcher has no cell, as a shot has, but it has not been fired: a bubble
    // falling from the board that brushes it lands nothing (the board would go on aiming a bubble the
    // landing took away).
    if (ba && bb && (waitsInLauncher(ba) || waitsInLauncher(bb))) return;
    if (sortBoosterShot(record, ba, bb) || sortShotAtSpecial(record, ba, bb)) return;

    generalContacts.push_back(record);
    stopShot(contact, ba, bb);
}

bool ContactListener::sortObstacleTouch(const ContactRecord& record, int tagA, int tagB) {
    const bool bubbleA = tagA == board::kTagBubblePicture;
    const bool bubbleB = tagB == board::kTagBubblePicture;
    struct Obstacle {
        bool isA;
        bool isB;
        std::vector<ContactRecord>* list;
    };
    const Obstacle obstacles[] = {
        {tagA == board::kTagHairball, tagB == board::kTagHairball, &hairballContacts},
        {tagA == board::kTagWall, tagB == board::kTagWall, &wallContacts},
        {inRange(tagA, board::kTagJarWallFirst, board::kTagJarWallLast),
         inRange(tagB, board::kTagJarWallFirst, board::kTagJarWallLast), &jarWallContacts},
    };
    for (const Obstacle& o : obstacles) {
        if (!o.isA && !o.isB) continue;
        if ((o.isA && bubbleB) || (o.isB && bubbleA)) o.list->push_back(record);
        return true;
    }
    return false;
}

bool ContactListener::sortBoosterShot(const ContactRecord& record, Bubble* ba, Bubble* bb) {
    // Each test with A as the shot, then with B.
    const std::pair<Bubble*, Bubble*> orders[2] = {{ba, bb}, {bb, ba}};
    // A fire ball sorts every touch, so nothing it meets stops it.
    for (const auto& [shot, other] : orders) {
        if (bridge::isShot(shot) && shot->getIsHuoQiu()) {
            if (other) fireContacts.push_back(record);
            return true;
        }
    }
    for (const auto& [shot, other] : orders) {
        if (bridge::isShot(shot) && shot->getIsZhaDan() && other) {
            storeLandingCell(shot);
            bombContacts.push_back(record);
            return true;
        }
    }
    for (const auto& [shot, other] : orders) {
        if (bridge::isShot(shot) && shot->getIsCaiQiu() && other) {
            storeLandingCell(shot);
            rainbowContacts.push_back(record);
            shot->setIsSkip(true);
            return true;
        }
    }
    return false;
}

bool ContactListener::sortShotAtSpecial(const ContactRecord& record, Bubble* ba, Bubble* bb) {
    const std::pair<Bubble*, Bubble*> orders[2] = {{ba, bb}, {bb, ba}};
    for (const auto& [shot, other] : orders) {
        if (!bridge::isShot(shot) || !other) continue;
        switch (other->getBubbleData().kind) {
        case kBubbleKindAir:
            airContacts.push_back(record);
            return true;
        case kBubbleKindBlackHole:
            storeLandingCell(shot);
            blackHoleContacts.push_back(record);
            return true;
        case kBubbleKindGem:
            storeLandingCell(shot);
            gemContacts.push_back(record);
            return true;
        case kBubbleKindLightning:
            lightningContacts.push_back(record);
            return true;
        default:
            break;
        }
    }
    return false;
}

void ContactListener::stopShot(b2Contact* contact, Bubble* ba, Bubble* bb) {
    // The first touch of the shot fixes where it lands; it vanishes until the rules place it.
    const bool shotIsA = bridge::isShot(ba) && !ba->getIsCollision();
    Bubble* shot = shotIsA ? ba : bridge::isShot(bb) && !bb->getIsCollision() ? bb : nullptr;
    if (!shot) return;
    shot->setIsShootBubble(false);
    shot->setIsCollision(true);
    if (shot->getPicture()) shot->getPicture()->setVisible(false);
    shot->setIsReadyShow(false);
    // Only a shot on the touch's first fixture leaves the touch out of this step's solving; on the second
    // fixture the touch is solved as it always has been.
    if (shotIsA) contact->SetEnabled(false);
    storeLandingCell(shot);
}

void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    // A touch with a side wall or another body without a node changes nothing here.
    if (!bridge::nodeOfFixture(contact->GetFixtureA()) || !bridge::nodeOfFixture(contact->GetFixtureB()))
        return;
    Bubble* ba = bridge::bubbleOfFixture(contact->GetFixtureA());
    Bubble* bb = bridge::bubbleOfFixture(contact->GetFixtureB());
    auto kindOf = [](const Bubble* x) { return x ? x->getBubbleData().kind : -1; };
    using bridge::isShot;
    if ((isShot(ba) && kindOf(bb) == kBubbleKindAir) || (isShot(bb) && kindOf(ba) == kBubbleKindAir))
        contact->SetEnabled(false);
    if (ba && bb && ba->getIsfall() && bb->getIsfall()) contact->SetEnabled(false);
    Bubble* shotAtHole = isShot(ba) && kindOf(bb) == kBubbleKindBlackHole   ? ba
                         : isShot(bb) && kindOf(ba) == kBubbleKindBlackHole ? bb
                                                                            : nullptr;
    if (shotAtHole && shotAtHole->GetBody() && shotAtHole->GetBody()->GetType() != b2_staticBody)
        shotAtHole->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    if (isShot(ba) && ba->getPicture())
        ba->getPicture()->setVisible(false);
    else if (isShot(bb) && bb->getPicture())
        bb->getPicture()->setVisible(false);
}

void ContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    Bubble* ba = bridge::bubbleOfFixture(contact->GetFixtureA());
    Bubble* bb = bridge::bubbleOfFixture(contact->GetFixtureB());
    if (bridge::isShot(ba) && ba->getPicture())
        ba->getPicture()->setVisible(false);
    else if (bridge::isShot(bb) && bb->getPicture())
        bb->getPicture()->setVisible(false);
}

void ContactListener::EndContact(b2Contact* contact) {
    const ContactRecord record{contact->GetFixtureA(), contact->GetFixtureB()};
    auto it = std::find(generalContacts.begin(), generalContacts.end(), record);
    if (it != generalContacts.end()) generalContacts.erase(it);
}
