#include "ContactListener.h"

#include <algorithm>

#include "BoardConstants.h"
#include "Bubble.h"
#include "Engine.h"
#include "MapLayer.h"

namespace {

eng::Node* bodyNode(b2Fixture* f) {
    return reinterpret_cast<eng::Node*>(f->GetBody()->GetUserData().pointer);
}

eng::Node* fixtureNode(b2Fixture* f) {
    return reinterpret_cast<eng::Node*>(f->GetUserData().pointer);
}

bool inRange(int tag, int first, int last) {
    return tag >= first && tag <= last;
}

// The shot is a bubble outside the grid: ready or flying.
bool isShot(const Bubble* b) {
    return b && b->getRowIndex() == -1;
}

} // namespace

void ContactListener::clearAll() {
    for (auto* list : {&generalContacts, &jarCatchContacts, &airContacts, &blackHoleContacts, &gemContacts,
                       &lightningContacts, &fireContacts, &bombContacts, &rainbowContacts, &hairballContacts,
                       &spareContacts, &wallContacts, &jarWallContacts})
        list->clear();
}

void ContactListener::forgetBody(const b2Body* body) {
    if (!body) return;
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    if (fixtures.empty()) return;
    // Records are compared by their fixtures only: a record of another body that is already gone is
    // never looked into.
    auto names = [&fixtures](const ContactRecord& r) {
        return std::find(fixtures.begin(), fixtures.end(), r.fixtureA) != fixtures.end() ||
               std::find(fixtures.begin(), fixtures.end(), r.fixtureB) != fixtures.end();
    };
    for (auto* list : {&generalContacts, &jarCatchContacts, &airContacts, &blackHoleContacts, &gemContacts,
                       &lightningContacts, &fireContacts, &bombContacts, &rainbowContacts, &hairballContacts,
                       &spareContacts, &wallContacts, &jarWallContacts})
        list->erase(std::remove_if(list->begin(), list->end(), names), list->end());
}

void ContactListener::storeLandingCell(Bubble* shot) {
    if (!board_ || !shot->getPicture()) return;
    const eng::Vec2 p = shot->getPicture()->getPosition();
    board_->setLandingCell(board_->GetRowColByPos(int(p.x), int(p.y)));
}

void ContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    eng::Node* a = bodyNode(fa);
    eng::Node* b = bodyNode(fb);
    if (a) eng::logDebug(" sprite a tag is %d", a->getTag());
    if (b) eng::logDebug(" sprite b tag is %d", b->getTag());
    if (!a) a = fixtureNode(fa);
    if (!b) b = fixtureNode(fb);
    if (!a || !b) return;
    const ContactRecord record{fa, fb};
    const int ta = a->getTag();
    const int tb = b->getTag();
    const bool bubbleA = ta == board::kTagBubblePicture;
    const bool bubbleB = tb == board::kTagBubblePicture;

    if (ta == board::kTagHairball || tb == board::kTagHairball) {
        if ((ta == board::kTagHairball && bubbleB) || (tb == board::kTagHairball && bubbleA))
            hairballContacts.push_back(record);
        return;
    }
    if (ta == board::kTagWall || tb == board::kTagWall) {
        if ((ta == board::kTagWall && bubbleB) || (tb == board::kTagWall && bubbleA))
            wallContacts.push_back(record);
        return;
    }
    const bool jarWallA = inRange(ta, board::kTagJarWallFirst, board::kTagJarWallLast);
    const bool jarWallB = inRange(tb, board::kTagJarWallFirst, board::kTagJarWallLast);
    if (jarWallA || jarWallB) {
        if ((jarWallA && bubbleB) || (jarWallB && bubbleA)) jarWallContacts.push_back(record);
        return;
    }

    Bubble* ba = Bubble::fromPicture(a);
    Bubble* bb = Bubble::fromPicture(b);
    if (inRange(ta, board::kTagJarCatchFirst, board::kTagJarCatchLast) && bb && bb->getIsfall())
        jarCatchContacts.push_back(record);
    if ((ba && ba->getIsSkip()) || (bb && bb->getIsSkip())) return;

    // The shot against a bubble: each test with A as the shot, then with B.
    const std::pair<Bubble*, Bubble*> orders[2] = {{ba, bb}, {bb, ba}};
    for (const auto& [shot, other] : orders) {
        if (isShot(shot) && shot->getIsHuoQiu()) {
            if (other) fireContacts.push_back(record);
            return;
        }
    }
    for (const auto& [shot, other] : orders) {
        if (isShot(shot) && shot->getIsZhaDan() && other) {
            storeLandingCell(shot);
            bombContacts.push_back(record);
            return;
        }
    }
    for (const auto& [shot, other] : orders) {
        if (isShot(shot) && shot->getIsCaiQiu() && other) {
            storeLandingCell(shot);
            rainbowContacts.push_back(record);
            shot->setIsSkip(true);
            return;
        }
    }
    for (const auto& [shot, other] : orders) {
        if (!isShot(shot) || !other) continue;
        switch (other->getBubbleData().kind) {
        case kBubbleKindAir:
            airContacts.push_back(record);
            return;
        case kBubbleKindBlackHole:
            storeLandingCell(shot);
            blackHoleContacts.push_back(record);
            return;
        case kBubbleKindGem:
            storeLandingCell(shot);
            gemContacts.push_back(record);
            return;
        case kBubbleKindLightning:
            lightningContacts.push_back(record);
            return;
        default:
            break;
        }
    }

    generalContacts.push_back(record);
    // The first touch of the shot fixes where it lands; it vanishes until the rules place it.
    if (isShot(ba) && !ba->getIsCollision()) {
        ba->setIsShootBubble(false);
        ba->setIsCollision(true);
        if (ba->getPicture()) ba->getPicture()->setVisible(false);
        ba->setIsReadyShow(false);
        contact->SetEnabled(false);
        storeLandingCell(ba);
    } else if (isShot(bb) && !bb->getIsCollision()) {
        bb->setIsShootBubble(false);
        bb->setIsCollision(true);
        if (bb->getPicture()) bb->getPicture()->setVisible(false);
        bb->setIsReadyShow(false);
        contact->SetEnabled(false);
        storeLandingCell(bb);
        contact->SetEnabled(true);
    }
}

void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    eng::Node* a = bodyNode(contact->GetFixtureA());
    eng::Node* b = bodyNode(contact->GetFixtureB());
    if (!a || !b) return;
    Bubble* ba = Bubble::fromPicture(a);
    Bubble* bb = Bubble::fromPicture(b);
    auto kindOf = [](const Bubble* x) { return x ? x->getBubbleData().kind : -1; };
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
    Bubble* ba = Bubble::fromPicture(bodyNode(contact->GetFixtureA()));
    Bubble* bb = Bubble::fromPicture(bodyNode(contact->GetFixtureB()));
    if (isShot(ba) && ba->getPicture())
        ba->getPicture()->setVisible(false);
    else if (isShot(bb) && bb->getPicture())
        bb->getPicture()->setVisible(false);
}

void ContactListener::EndContact(b2Contact* contact) {
    const ContactRecord record{contact->GetFixtureA(), contact->GetFixtureB()};
    auto it = std::find(generalContacts.begin(), generalContacts.end(), record);
    if (it != generalContacts.end()) generalContacts.erase(it);
}
