/*
 * Turns the touches recorded by the contact listener into changes on the board. On each frame
 * update() walks the record lists, works out which side is the shot and lands, pops, burns or
 * swallows bubbles accordingly. A landing places a new fixed bubble, clears its group of one key
 * and then drops what has lost its link to row 0. The grid and the list of placed bubbles, both
 * kept by board_, must agree, so bubbles that leave play are taken out of both. The end of a level
 * runs on timers that wait for moving bubbles to settle before gameOver() is called.
 */
#include "RemoveLogic.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "BodyBridge.h"
#include "Bubble.h"
#include "ContactListener.h"
#include "DownLayer.h"
#include "GameLayer.h"
#include "GlobalData.h"
#include "MaoQiu.h"
#include "MapLayer.h"
#include "armature/Armature.h"

namespace {

// Fewer than this many bubbles of one key in a group clear nothing.
constexpr size_t kMinGroup = 3;
// A new fixed bubble is kicked upwards, metres per second; its springs pull it back.
constexpr float kLandingKick = 30.f;
// The landing flash sits just above the bubbles.
const char* const kLandingFlash = "lightball";
constexpr int kZLandingFlash = 5001;

// The level-complete sequence.
constexpr float kCompleteGravityY = -20.f;
// Seconds until completiong() looks again for shots still in flight.
constexpr float kCompleteRetry = 0.5f;
// Seconds, used twice: as the pause between completing the board and starting the throws, and as
// the gap between two thrown shots.
constexpr float kThrowInterval = 0.2f;
constexpr float kGameOverInterval = 0.5f;
const char* const kEndLightning = "shandianEnd";
const char* const kEndLightningMovement = "shandianEnd_Add";
constexpr int kZEndLightning = 6000;
constexpr int kEndLightningCol = 5;
const char* const kGlow = "glowEnd";
const char* const kGlowMovement = "glowEnd_run";
// checkThrowBubbleUpdate finds the glow again by this tag alone, so no other child of this node
// may carry it.
constexpr int kTagGlow = 76532;
// Impulses of a thrown shot: a random push either way and a lift, newton-seconds.
constexpr float kThrowSide = 30.f;
constexpr float kThrowLift = 80.f;

// Timer keys: a timer stops only when unschedule() gets the same key that schedule() was given.
const char* const kTimerComplete = "completiong";
const char* const kTimerCheck = "checkUpdate";
const char* const kTimerThrow = "checkThrowBubbleUpdate";
const char* const kTimerGameOver = "checkGameOverUpdate";

// A uniform draw in [0, 1) from the game's random source, in single precision.
float draw01() {
    return float(board::randomUnit());
}

// Anything but START counts as the end, so an armature played with NewBubbleCallback goes at the
// first other report of its movement.
bool endsMovement(eng::MovementEventType type) {
    return type != eng::MovementEventType::START;
}

// Kinds that pop where they are when they lose their hold: air, rock, black hole, kind 5, gem.
bool popsInPlace(int kind) {
    return kind == kBubbleKindAir || kind == kBubbleKindRock || kind == kBubbleKindBlackHole ||
           kind == kBubbleKindStill || kind == kBubbleKindGem;
}

// A bubble on its way out does not hold others up.
bool holds(const Bubble* bubble) {
    // Null gives false, so an empty cell can be passed straight in.
    return bubble && !bubble->getIsWaitRemove() && !bubble->getIsRemoving();
}

using bridge::isShot;

bool isKind(const Bubble* bubble, int kind) {
    return bubble && bubble->getBubbleData().kind == kind;
}

// Sorts the two sides of a record into the shot and the grid bubble it touched, when the touched side
// passes `wanted`; false for any other pairing.
template <class Wanted>
bool shotAndTarget(Bubble* a, Bubble* b, Wanted wanted, Bubble*& shot, Bubble*& target) {
    // A record may name its two fixtures in either order, so both ways round are tried. Two shots
    // touching each other, or a side that is no bubble, match neither way, and the output pointers
    // are then left as they were.
    if (isShot(a) && b && !isShot(b) && wanted(b)) {
        shot = a;
        target = b;
        return true;
    }
    if (isShot(b) && a && !isShot(a) && wanted(a)) {
        shot = b;
        target = a;
        return true;
    }
    return false;
}

// The colour number of a kind record ("color" is decimal text).
int colourOf(const Bubble* bubble) {
    // Text that does not start with a number gives 0.
    return std::atoi(bubble->getBubbleData().color.c_str());
}

// Rows above the scroller's current row that a rainbow still reaches.
constexpr int kRainbowRowReach = 10;

} // namespace

// The result is autoreleased: the caller has to retain it or add it to a parent if it is to
// outlive the current frame.
RemoveLogic* RemoveLogic::create(MapLayer* board) {
    auto* rules = new RemoveLogic;
    if (!rules->init() || !rules->Init(board)) {
        delete rules;
        return nullptr;
    }
    rules->autorelease();
    return rules;
}

// The world and the listener are fetched once, here, so the board must already have them. Without
// a listener update() does nothing, and without a world completiong() returns at once.
bool RemoveLogic::Init(MapLayer* board) {
    if (!board) return false;
    board_ = board;
    world_ = board->getWorld();
    listener_ = board->getContactListener();
    comboCount_ = 0;
    return true;
}

// The order of the passes matters. Gem and lightning hits may use up the shot, so they run before
// the landing pass, which skips a shot that is already removed or waiting to be. The fire, bomb
// and rainbow passes work from lists of their own and come after it.
void RemoveLogic::update(float) {
    if (!listener_) return;
    if (!board_->getIsCompleted()) {
        disposeKongqiBall();
        disposeGemBall();
        disposeShanDianBall();
        // A swallowed shot lands nowhere: the landing pass waits for the next frame.
        if (!disposeHeiDongBall()) disposeContactBall();
        disposeHuoQiuBall();
        disposeZhaDanBall();
        disposeCaiQiuBall();
    } else {
        // A completed board takes no landings and no specials; their stale touches go all the same, so
        // no record outlives the bodies it names.
        dropSpecialContacts();
        listener_->generalContacts.clear();
    }
    // These run on a completed board too: the leftover shots thrown at the end can still drop into
    // jars and hit walls.
    disposeGatherBall();
    disposeMaoQiuBall();
    disposeMusic();
}

// Does not touch generalContacts, which the caller clears itself. A new list of special touches
// has to be added here, or its records would pile up once the board is completed.
void RemoveLogic::dropSpecialContacts() {
    listener_->airContacts.clear();
    listener_->gemContacts.clear();
    listener_->lightningContacts.clear();
    listener_->blackHoleContacts.clear();
    listener_->fireContacts.clear();
    listener_->bombContacts.clear();
    listener_->rainbowContacts.clear();
}

// Null when the fixture belongs to no bubble, as with the top bar. The answer is also kept in
// lookedUp_, so each call overwrites the one before.
Bubble* RemoveLogic::getBubbleByFixture(b2Fixture* fixture) {
    lookedUp_ = bridge::bubbleOfFixture(fixture);
    return lookedUp_;
}

void RemoveLogic::disposeContactBall() {
    // Removing the shot ends its touches, which takes records out of the list: walk a copy.
    const std::vector<ContactRecord> contacts = listener_->generalContacts;
    // At most one landing a frame. The first record that pairs a shot with a fixed bubble or with
    // the top bar ends the loop, and the others, such as the same shot touching a second bubble,
    // are cleared below.
    for (const ContactRecord& record : contacts) {
        Bubble* a = getBubbleByFixture(record.fixtureA);
        Bubble* b = getBubbleByFixture(record.fixtureB);
        Bubble* shot = nullptr;
        if (a && b) {
            if (a->getIsRemove() || b->getIsRemove()) continue;
            // Two shots touching, or two fixed bubbles, leave shot null and the record is passed
            // over.
            if (isShot(a) && !isShot(b))
                shot = a;
            else if (isShot(b) && !isShot(a))
                shot = b;
            if (!shot || shot->getIsWaitRemove()) continue;
        } else if (a || b) {
            Bubble* only = a ? a : b;
            eng::Node* other = bridge::nodeOfFixture(a ? record.fixtureB : record.fixtureA);
            if (!other || other->getTag() != board::kTagTopBar || !isShot(only) || only->getIsRemove())
                continue;
            shot = only;
            // A bomb or rainbow at the top bar has hit no bubble, so it neither blasts nor sweeps
            // anything and takes no cell; it only plays its end there.
            if (shot->getIsZhaDan() || shot->getIsCaiQiu()) {
                landSkillAtTopBar(shot);
                break;
            }
        } else {
            continue;
        }

        // The record is copied first because the landed bubble is a new one built from it; the
        // shot itself is not used after removeBubble2().
        const BUBBLE_DATA kind = shot->getBubbleData();
        shot->removeBubble2();
        const RowCol cell = LandingCellOf(board_->getLandingCell());
        // A landing cell is always a free cell of the grid; without one the shot is simply gone.
        if (!IsValidPos(cell.row, cell.col) || board_->getBubble(cell.row, cell.col)) {
            eng::logWarning("a shot landed without a free landing cell (%d, %d); it is dropped", cell.row,
                            cell.col);
            break;
        }
        GameLayer* layer = board_->getGameLayer();
        if (board_->getBubbleDown(cell.row, cell.col) && layer) layer->popStarNumber();
        Bubble* landed = fixationNewBubble(kind, cell);
        // Neighbours lose their cover while the new bubble's cell is known, then the group is
        // judged, then a gem beside it reacts, and the fall check comes last, when what pops has
        // left the grid. All of these take a null bubble: if creation failed, execClearBubble
        // finds no group and the landing counts as a miss.
        checkRoundYunDuo(landed);
        execClearBubble(landed);
        checkGroundGem(landed);
        FallBubble(checkFallBubble());
        break;
    }
    listener_->generalContacts.clear();
}

// The record, the rainbow flag and the last picture position are read before removeBubble2(),
// since the shot is not to be used afterwards.
void RemoveLogic::landSkillAtTopBar(Bubble* shot) {
    const BUBBLE_DATA record = shot->getBubbleData();
    const bool rainbow = shot->getIsCaiQiu();
    const eng::Vec2 lastSeen = shot->getPicture() ? shot->getPicture()->getPosition() : eng::Vec2();
    shot->removeBubble2();
    const RowCol cell = LandingCellOf(board_->getLandingCell());
    // The copy only shows the shot's end where it met the bar: a picture without a body, off the grid
    // and off the list of placed bubbles.
    Bubble* copy = Bubble::create(record, board_);
    if (copy) {
        copy->initBody(nullptr, nullptr, cell, true, 2);
        copy->setRowColIndex(-1, -1);
        board_->getBubbleLayer()->addChild(copy, board::kZBubbleLayer);
        if (eng::Node* picture = copy->getPicture()) {
            // A cell's position has the scroll offset taken off to match the bubble layer. When
            // the landing cell is off the grid, the place where the shot was last seen is used
            // instead.
            picture->setPosition(IsValidPos(cell.row, cell.col)
                                     ? board_->getPosByRowAndCol(cell.row, cell.col) -
                                           eng::Vec2(0.f, board_->getScrollOffset())
                                     : lastSeen);
        }
    }
    FallBubble(checkFallBubble());
    if (!copy) return;
    if (rainbow)
        copy->removeCaiQiu();
    else
        copy->removeZhaDan();
}

void RemoveLogic::disposeKongqiBall() {
    // The live list is walked without a copy here: the loop ends straight after the one removal,
    // so it does not matter if that takes records out.
    for (const ContactRecord& record : listener_->airContacts) {
        Bubble* shot = nullptr;
        Bubble* air = nullptr;
        if (!shotAndTarget(
                getBubbleByFixture(record.fixtureA), getBubbleByFixture(record.fixtureB),
                [](const Bubble* b) { return isKind(b, kBubbleKindAir); }, shot, air))
            continue;
        // The shot flies on through it; a second air bubble met in the same frame stays.
        removeBubble(air);
        break;
    }
    listener_->airContacts.clear();
}

// A shot of another colour repaints the gem and then lands; a shot of the gem's own colour bursts
// it with all the bubbles around it. With a gem of variant 5, a shot of colour "3" calls
// changeBaoshiColor(3) and takes a cell, while a shot of colour "5" clears the ring, itself and
// the gem.
void RemoveLogic::disposeGemBall() {
    // Copied and cleared before anything is removed, because removing a bubble ends its touches
    // and may change the list. The passes below do the same.
    const std::vector<ContactRecord> contacts = listener_->gemContacts;
    listener_->gemContacts.clear();
    for (const ContactRecord& record : contacts) {
        Bubble* shot = nullptr;
        Bubble* gem = nullptr;
        if (!shotAndTarget(
                getBubbleByFixture(record.fixtureA), getBubbleByFixture(record.fixtureB),
                [](const Bubble* b) { return isKind(b, kBubbleKindGem); }, shot, gem))
            continue;
        if (colourOf(shot) != gem->getBubbleData().variant) {
            gem->changeBaoshiColor(colourOf(shot));
            const std::pair<float, float> landing = board_->getLandingCell();
            const RowCol cell = LandingCellOf(landing);
            if (bridge::bubbleOfFixture(record.fixtureB) == shot)
                eng::logDebug("   %d   %d  %f   %f", cell.row, cell.col, double(landing.first),
                              double(landing.second));
            else
                eng::logDebug("   %d   %d", cell.row, cell.col);
            const BUBBLE_DATA kind = shot->getBubbleData();
            Bubble* landed = nullptr;
            if (IsValidPos(cell.row, cell.col) && !board_->getBubble(cell.row, cell.col))
                landed = fixationNewBubble(kind, cell);
            else
                eng::logWarning("a shot met a gem without a free landing cell (%d, %d); it is dropped",
                                cell.row, cell.col);
            shot->removeBubble2();
            // Only a real landing is judged: a dropped shot leaves the combo count as it was.
            if (landed) execClearBubble(landed);
            FallBubble(checkFallBubble());
        } else {
            std::vector<RowCol> around;
            GetAround(gem->getRowIndex(), gem->getColumnIndex(), around);
            // The ring goes whatever its kinds are; empty cells give null, which removeBubble
            // ignores.
            for (const RowCol& c : around) removeBubble(board_->getBubble(c.row, c.col));
            removeBubble(shot);
            removeBubble(gem);
            FallBubble(checkFallBubble());
        }
        break;
    }
}

void RemoveLogic::disposeShanDianBall() {
    const std::vector<ContactRecord> contacts = listener_->lightningContacts;
    listener_->lightningContacts.clear();
    for (const ContactRecord& record : contacts) {
        Bubble* shot = nullptr;
        Bubble* lightning = nullptr;
        if (!shotAndTarget(
                getBubbleByFixture(record.fixtureA), getBubbleByFixture(record.fixtureB),
                [](const Bubble* b) { return isKind(b, kBubbleKindLightning); }, shot, lightning))
            continue;
        // Clears the row first, normally including the lightning bubble itself; the shot is no
        // part of that row and is popped separately.
        checkLightningBall(lightning);
        // The shot bursts where it is: it never lands.
        removeBubble(shot);
        FallBubble(checkFallBubble());
        break;
    }
}

// True tells update() that the shot is gone, so nothing lands this frame. The fall check runs only
// when the hole bursts, because a swallowed shot changes nothing on the grid.
bool RemoveLogic::disposeHeiDongBall() {
    const std::vector<ContactRecord> contacts = listener_->blackHoleContacts;
    listener_->blackHoleContacts.clear();
    for (const ContactRecord& record : contacts) {
        Bubble* shot = nullptr;
        Bubble* hole = nullptr;
        if (!shotAndTarget(
                getBubbleByFixture(record.fixtureA), getBubbleByFixture(record.fixtureB),
                [](const Bubble* b) { return isKind(b, kBubbleKindBlackHole); }, shot, hole))
            continue;
        shot->removeBubble2();
        // Two shots are swallowed; the third finds one life left and bursts the hole.
        if (!hole->reduceLife()) {
            removeBubble(hole);
            FallBubble(checkFallBubble());
        }
        if (GameLayer* layer = board_->getGameLayer()) layer->musicBubbleDropInBlackHole();
        return true;
    }
    return false;
}

void RemoveLogic::disposeHuoQiuBall() {
    const std::vector<ContactRecord> contacts = listener_->fireContacts;
    listener_->fireContacts.clear();
    // Unlike the other passes, this one does not stop at its first match. The fireball flies on
    // and burns each bubble it touched this frame, in list order, until a gem ends it.
    for (const ContactRecord& record : contacts) {
        Bubble* fire = nullptr;
        Bubble* other = nullptr;
        if (!shotAndTarget(
                getBubbleByFixture(record.fixtureA), getBubbleByFixture(record.fixtureB),
                [](const Bubble*) { return true; }, fire, other))
            continue;
        if (isKind(other, kBubbleKindGem)) {
            // A gem puts the fire out; what it burnt before in this list still goes.
            board_->removePlacedBubble(fire);
            fire->removeHuoQiu();
            break;
        }
        removeBubble(other);
        FallBubble(checkFallBubble());
    }
    // The gem branch leaves the loop without a fall check, and this one covers it.
    if (!contacts.empty()) FallBubble(checkFallBubble());
}

void RemoveLogic::disposeZhaDanBall() {
    const std::vector<ContactRecord> contacts = listener_->bombContacts;
    listener_->bombContacts.clear();
    for (const ContactRecord& record : contacts) {
        Bubble* bomb = nullptr;
        Bubble* other = nullptr;
        if (!shotAndTarget(
                getBubbleByFixture(record.fixtureA), getBubbleByFixture(record.fixtureB),
                [](const Bubble*) { return true; }, bomb, other))
            continue;
        // The blast is centred on the cell where the bomb would have landed, not on the bubble it
        // hit. The bomb never takes that cell, and gems withstand the blast.
        const RowCol landing = LandingCellOf(board_->getLandingCell());
        std::vector<RowCol> around;
        GetAround(landing.row, landing.col, around);
        for (const RowCol& c : around) {
            Bubble* bubble = board_->getBubble(c.row, c.col);
            if (bubble && !isKind(bubble, kBubbleKindGem)) removeBubble(bubble);
        }
        bomb->removeZhaDan();
        FallBubble(checkFallBubble());
        break;
    }
}

void RemoveLogic::disposeCaiQiuBall() {
    const std::vector<ContactRecord> contacts = listener_->rainbowContacts;
    listener_->rainbowContacts.clear();
    for (const ContactRecord& record : contacts) {
        Bubble* rainbow = nullptr;
        Bubble* hit = nullptr;
        if (!shotAndTarget(
                getBubbleByFixture(record.fixtureA), getBubbleByFixture(record.fixtureB),
                [](const Bubble*) { return true; }, rainbow, hit))
            continue;
        // Copied rather than referenced: the hit bubble carries this key itself and can be popped
        // in the middle of the sweep.
        const std::string key = hit->getBubbleData().key;
        const MoveLayer* scroller = board_->getMoveLayer();
        // With the scroller at row 25 the sweep starts at row 15; at row 4 it would start at -6
        // and is held at 0. From there it runs to the last row of the grid.
        const int firstRow = (scroller ? scroller->getLowestRow() : 0) - kRainbowRowReach;
        for (int row = std::max(0, firstRow); row < board::kRows; ++row) {
            for (int col = 0; col < RowWidth(row); ++col) {
                Bubble* bubble = board_->getBubble(row, col);
                if (bubble && bubble->getBubbleData().key == key && !isKind(bubble, kBubbleKindGem))
                    removeBubble(bubble);
            }
        }
        rainbow->removeCaiQiu();
        FallBubble(checkFallBubble());
        break;
    }
}

// Serves a shot that settled beside a gem without a gem record of its own. The bubble may already
// have been popped with its group, so its stored row and column are used. At most one gem reacts:
// the first one found around the bubble.
void RemoveLogic::checkGroundGem(Bubble* bubble) {
    if (!bubble) return;
    std::vector<RowCol> around;
    GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
    for (const RowCol& c : around) {
        if (!isKind(board_->getBubble(c.row, c.col), kBubbleKindGem)) continue;
        // The first gem cell found leads to its main cell, which carries the colour.
        std::vector<RowCol> parts;
        GetAround(c.row, c.col, parts);
        for (const RowCol& p : parts) {
            Bubble* main = board_->getBubble(p.row, p.col);
            if (isKind(main, kBubbleKindGem) && main->getBubbleData().partIndex == 0) {
                disposeGemBall(main, bubble);
                return;
            }
        }
        return;
    }
}

// Here the bubble has already landed, so a colour match only has to remove things. The bubble is
// usually part of the gem's ring and then gets removed twice; the grid test in removeBubble leaves
// its cell alone the second time.
void RemoveLogic::disposeGemBall(Bubble* gem, Bubble* bubble) {
    if (!gem || !bubble) return;
    if (colourOf(bubble) == gem->getBubbleData().variant) {
        std::vector<RowCol> around;
        GetAround(gem->getRowIndex(), gem->getColumnIndex(), around);
        for (const RowCol& c : around) removeBubble(board_->getBubble(c.row, c.col));
        removeBubble(bubble);
        removeBubble(gem);
        FallBubble(checkFallBubble());
        return;
    }
    gem->changeBaoshiColor(colourOf(bubble));
    // A bubble whose group the landing has just cleared is no longer on the board: evaluating it again
    // would find its group broken up and take back the combo the clear earned.
    const bool stillThere = IsValidPos(bubble->getRowIndex(), bubble->getColumnIndex()) &&
                            board_->getBubble(bubble->getRowIndex(), bubble->getColumnIndex()) == bubble;
    if (stillThere) execClearBubble(bubble);
    FallBubble(checkFallBubble());
}

// The cell must be valid and free, which both callers check. Returns null when no bubble can be
// made. The new bubble may be gone from the grid on return: if it is an ordinary one and lands
// beside a lightning bubble in its own row, that row's discharge pops it too.
Bubble* RemoveLogic::fixationNewBubble(const BUBBLE_DATA& record, RowCol cell) {
    Bubble* bubble = Bubble::create(record, board_);
    if (!bubble) return nullptr;
    PlaceFixedBubble(board_, bubble, cell);
    const eng::Vec2 at =
        board_->getPosByRowAndCol(cell.row, cell.col) - eng::Vec2(0.f, board_->getScrollOffset());
    if (bubble->getPicture()) bubble->getPicture()->setPosition(at);

    if (eng::Armature* flash = eng::Armature::create(kLandingFlash)) {
        flash->setPosition(at);
        board_->getBubbleLayer()->addChild(flash, kZLandingFlash);
        flash->getAnimation()->play(kLandingFlash);
        // The callback holds a plain pointer to this object, which therefore has to outlive the
        // flash.
        flash->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
                NewBubbleCallback(a, type, name);
            });
    }
    // Only a bubble with a body gets the kick; a row outside physics has none.
    if (b2Body* body = bubble->GetBody()) body->SetLinearVelocity(b2Vec2(0.f, kLandingKick));

    // Each neighbour is read from the grid again in its turn, because the discharge of one may
    // have emptied the cell of the next.
    std::vector<RowCol> around;
    GetAround(cell.row, cell.col, around);
    for (const RowCol& c : around)
        if (Bubble* neighbour = board_->getBubble(c.row, c.col)) checkLightningBall(neighbour);
    return bubble;
}

// Shared by the landing flash and the end lightning. The callback is unhooked before the armature
// goes, so it reports nothing more.
void RemoveLogic::NewBubbleCallback(eng::Armature* armature, eng::MovementEventType type,
                                    const std::string&) {
    if (!endsMovement(type) || !armature) return;
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    armature->removeFromParent();
}

// A breadth-first search over neighbouring cells with the same key. The start cell is always the
// first entry, and nearer cells come before farther ones, an order clearBubble relies on for its
// numbering.
std::vector<RowCol> RemoveLogic::findSameBubble(Bubble* start) {
    std::vector<RowCol> group;
    if (!start) return group;
    const RowCol origin{start->getRowIndex(), start->getColumnIndex()};
    group.push_back(origin);
    std::array<std::array<bool, board::kCols>, board::kRows> seen{};
    if (IsValidPos(origin.row, origin.col)) seen[origin.row][origin.col] = true;
    const std::string& key = start->getBubbleData().key;
    std::vector<RowCol> around;
    // The group is also the queue: it grows while it is walked, so it is indexed, as an iterator
    // would not survive push_back. The seen table keeps a cell from entering twice.
    for (size_t i = 0; i < group.size(); ++i) {
        around.clear();
        GetAround(group[i].row, group[i].col, around);
        for (const RowCol& c : around) {
            if (seen[c.row][c.col]) continue;
            Bubble* other = board_->getBubble(c.row, c.col);
            if (!other || other->getBubbleData().key != key) continue;
            seen[c.row][c.col] = true;
            group.push_back(c);
        }
    }
    return group;
}

// An empty result means nothing to clear: a group of 2 comes back empty, a group of 3 comes back
// whole.
std::vector<RowCol> RemoveLogic::findClearBubble(Bubble* bubble) {
    if (!bubble) return {};
    std::vector<RowCol> group = findSameBubble(bubble);
    if (group.size() < kMinGroup) group.clear();
    return group;
}

// Judges one landing and must run once for each, since it moves the combo. Three clearing shots in
// a row report 1, 2 and 3 to gameComb; a miss then reports 0. A clear adds a hairball through the
// down layer and a miss takes one away.
void RemoveLogic::execClearBubble(Bubble* bubble) {
    const std::vector<RowCol> group = findClearBubble(bubble);
    GameLayer* layer = board_->getGameLayer();
    DownLayer* down = board_->getDownLayer();
    if (group.empty()) {
        comboCount_ = 0;
        if (layer) layer->musicShotNotRemove();
        if (down) down->deleteMaoQiu();
    } else {
        ++comboCount_;
        if (down) down->addMaoQiu();
    }
    if (layer) layer->gameComb(comboCount_);
    clearBubble(group);
}

// Numbers the bubbles in search order before popping them: in a group of three the landed bubble
// gets 1 and the others 2 and 3. An empty cell uses up no number.
void RemoveLogic::clearBubble(const std::vector<RowCol>& cells) {
    int index = 1;
    for (const RowCol& c : cells) {
        Bubble* bubble = board_->getBubble(c.row, c.col);
        if (bubble) {
            bubble->setIRemoveIndex(index);
            bubble->removeBubble();
            board_->setBubble(c.row, c.col, nullptr);
            ++index;
        }
        board_->removePlacedBubble(bubble);
    }
}

// The common way out for a single bubble: off the grid, off the placed list, then the pop. Null is
// accepted, so callers can pass what getBubble returns unchecked.
void RemoveLogic::removeBubble(Bubble* bubble) {
    if (!bubble) return;
    // A bubble waiting for its pop is already off the grid, and a new one may have landed in its cell.
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    if (IsValidPos(row, col) && board_->getBubble(row, col) == bubble) board_->setBubble(row, col, nullptr);
    board_->removePlacedBubble(bubble);
    bubble->removeBubble();
}

// Floods outwards from the bubbles in row 0 and returns the cells it did not reach, row by row
// from the top. For example, if (1,3) was the only link between (0,3) and (2,3) and is now waiting
// for its pop, holds() refuses it and (2,3) is reported. Nothing is changed here; FallBubble acts
// on the list.
std::vector<RowCol> RemoveLogic::checkFallBubble() {
    std::vector<RowCol> anchors;
    std::array<std::array<bool, board::kCols>, board::kRows> linked{};
    for (int col = 0; col < RowWidth(0); ++col) {
        if (holds(board_->getBubble(0, col))) {
            anchors.push_back({0, col});
            linked[0][col] = true;
        }
    }
    std::vector<RowCol> falling;
    // With nothing holding in row 0 the whole board is loose. The level's end uses this by
    // removing row 0 first.
    if (anchors.empty()) {
        for (int row = 0; row < board::kRows; ++row)
            for (int col = 0; col < RowWidth(row); ++col)
                if (holds(board_->getBubble(row, col))) falling.push_back({row, col});
        return falling;
    }
    std::vector<RowCol> around;
    // Anchors doubles as the queue and grows during the walk, hence the index.
    for (size_t i = 0; i < anchors.size(); ++i) {
        around.clear();
        GetAround(anchors[i].row, anchors[i].col, around);
        for (const RowCol& c : around) {
            if (linked[c.row][c.col] || !holds(board_->getBubble(c.row, c.col))) continue;
            linked[c.row][c.col] = true;
            anchors.push_back(c);
        }
    }
    for (int row = 0; row < board::kRows; ++row)
        for (int col = 0; col < RowWidth(row); ++col)
            if (board_->getBubble(row, col) && !linked[row][col]) falling.push_back({row, col});
    return falling;
}

void RemoveLogic::FallBubble(const std::vector<RowCol>& cells) {
    for (const RowCol& c : cells) {
        // The list can be out of date, as a lightning bubble handled earlier runs a nested pass
        // that empties cells further on. Each cell is therefore read afresh and skipped when
        // empty.
        Bubble* bubble = board_->getBubble(c.row, c.col);
        if (!bubble) continue;
        // A loose lightning bubble goes off and the board is looked at again. One without a body
        // (a row out of physics) pops nothing, itself included: it would be found loose again for
        // ever, so it falls like any other bubble instead.
        if (checkLightningBall(bubble) && board_->getBubble(c.row, c.col) != bubble) {
            FallBubble(checkFallBubble());
            continue;
        }
        // These kinds leave with a pop and never drop towards the jars.
        if (popsInPlace(bubble->getBubbleData().kind)) {
            board_->setBubble(c.row, c.col, nullptr);
            board_->removePlacedBubble(bubble);
            bubble->removeBubble();
            continue;
        }
        bubble->fallBubble();
        std::vector<Bubble*>& placed = board_->getPlacedBubbles();
        auto it = std::find(placed.begin(), placed.end(), bubble);
        if (it != placed.end()) {
            placed.erase(it);
            board_->setBubble(c.row, c.col, nullptr);
        }
    }
}

// True means only that the bubble is a lightning bubble, even when its row is off the grid or
// nothing popped. Ordinary and lightning bubbles with a body go, the bubble itself among them,
// while other kinds in the row stay. A caller that needs to know whether it went off has to look
// at the cell, as FallBubble does.
bool RemoveLogic::checkLightningBall(Bubble* bubble) {
    if (!bubble || bubble->getBubbleData().kind != kBubbleKindLightning) return false;
    const int row = bubble->getRowIndex();
    if (row < 0 || row >= board::kRows) return true;
    for (int col = 0; col < RowWidth(row); ++col) {
        Bubble* other = board_->getBubble(row, col);
        if (!other || !other->GetBody()) continue;
        const int kind = other->getBubbleData().kind;
        if (kind == kBubbleKindOrdinary || kind == kBubbleKindLightning) removeBubble(other);
    }
    return true;
}

// Breaks the rocks around an ordinary bubble and takes the covers off its neighbours. It works
// from the row and column the bubble carries, and reads each cell again because the fall check
// inside the loop may have emptied it.
void RemoveLogic::checkRoundBall(Bubble* bubble) {
    if (!bubble || bubble->getBubbleData().kind != kBubbleKindOrdinary) return;
    std::vector<RowCol> around;
    GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
    for (const RowCol& c : around) {
        Bubble* rock = board_->getBubble(c.row, c.col);
        if (!rock || rock->getBubbleData().kind != kBubbleKindRock) continue;
        removeBubble(rock);
        FallBubble(checkFallBubble());
    }
    checkRoundYunDuo(bubble);
}

void RemoveLogic::checkRoundYunDuo(Bubble* bubble) {
    if (!bubble) return;
    std::vector<RowCol> around;
    GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
    for (const RowCol& c : around) {
        Bubble* covered = board_->getBubble(c.row, c.col);
        if (covered && covered->getIsFunction()) covered->removeYunduo();
    }
}

// Sees only bubbles that have a body in the world; pops without one have to be looked for
// separately, as checkGameOverUpdate does.
bool RemoveLogic::anyBubbleBusy() const {
    return bridge::forEachBubbleBody(world_, [](b2Body*, const Bubble* bubble) {
        return bubble->getIsMoving() || bubble->getIsRemoving();
    });
}

// May be called repeatedly: completionDone_ lets the sequence through once, while calls that find
// a shot in flight pop it and try again half a second later.
void RemoveLogic::completiong() {
    if (completionDone_ || !world_) return;
    world_->SetGravity(b2Vec2(0.f, kCompleteGravityY));

    // A shot still in flight pops first; the sequence waits until nothing flies.
    bool flying = false;
    bridge::forEachBubbleBody(world_, [&](b2Body*, Bubble* bubble) {
        if (!bubble->getIsMoving()) return;
        removeBubble(bubble);
        flying = true;
    });
    if (flying) {
        scheduleOnce([this](float) { completiong(); }, kCompleteRetry, kTimerComplete);
        return;
    }

    completionDone_ = true;
    GameLayer* layer = board_->getGameLayer();
    if (layer) layer->musicComplete();
    // From here on update() takes no landings and no specials, so the falling bubbles and thrown
    // shots cannot settle on the grid.
    board_->setIsCompleted(true);
    completed_ = true;
    // Emptying row 0 removes the anchors, so the fall check below finds the rest of the board
    // loose and brings it all down.
    for (int col = 0; col < RowWidth(0); ++col) removeBubble(board_->getBubble(0, col));
    if (eng::Armature* lightning = eng::Armature::create(kEndLightning)) {
        lightning->setPosition(board_->getPosByRowAndCol(0, kEndLightningCol));
        board_->addChild(lightning, kZEndLightning);
        lightning->getAnimation()->play(kEndLightningMovement);
        lightning->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
                NewBubbleCallback(a, type, name);
            });
    }
    clerReadyBubble();
    if (layer) layer->musicFireEndBubbleSpark();
    FallBubble(checkFallBubble());
    schedule([this](float dt) { checkUpdate(dt); }, kTimerCheck, kThrowInterval);
}

// Used as a one-time delay: the repeating timer is stopped on its first call, once the throws have
// been set going.
void RemoveLogic::checkUpdate(float) {
    throwBubble();
    unschedule(kTimerCheck);
}

void RemoveLogic::clerReadyBubble() {
    Bubble* ready = board_->getReadyBubble();
    Bubble* next = board_->getNextBubble();
    // The board lets go of them first: they leave the scene when their pops end.
    board_->forgetReadyBubbles();
    if (ready) ready->removeBubble();
    // Both pointers may name the same bubble, which must be popped only once.
    if (next && next != ready) next->removeBubble();
}

void RemoveLogic::throwBubble() {
    schedule([this](float dt) { checkThrowBubbleUpdate(dt); }, kTimerThrow, kThrowInterval);
    if (eng::Armature* glow = eng::Armature::create(kGlow)) {
        glow->setPosition(board_->getReadyPos(1));
        glow->setScale(GlobalData::sharedGlobalData()->getVisibleWidth() / board::kDesignWidth);
        addChild(glow, 0, kTagGlow);
        glow->getAnimation()->play(kGlowMovement);
    }
}

// Throws one leftover shot on each tick, and once none is left uses the same ticks to wait for the
// board to settle. With 3 shots left, three ticks throw and the later ones wait.
void RemoveLogic::checkThrowBubbleUpdate(float) {
    GameLayer* layer = board_->getGameLayer();
    if (layer && layer->getLaveBubbleNum() > 0) {
        // Counted down before the bubble is made, so a failed creation still uses up a shot and
        // the sequence cannot stall.
        layer->reduceBubble(1);
        Bubble* bubble = Bubble::createReadyBubble(board_);
        if (!bubble) return;
        // Row and column -1 keep the thrown shot off the grid.
        bubble->initBody(world_, board_->getAnchorB(), RowCol{-1, -1}, true, 1);
        if (bubble->getPicture()) bubble->getPicture()->setPosition(board_->getReadyPos(1));
        board_->addChild(bubble, board::kZBubbleLayer);
        bubble->removeJoint();
        bubble->fallBubble2();
        // Marks the shot as busy, so anyBubbleBusy holds back the game over while it flies.
        bubble->setIsMoving(true);
        bubble->setIsReadyShow(true);
        if (b2Body* body = bubble->GetBody()) {
            const b2Vec2 centre = body->GetWorldCenter();
            const float r1 = draw01();
            const float r2 = draw01();
            // The two sideways pushes add up to something between -30 and 30, most often near the
            // middle: draws of 0.2 and 0.9 give -6 + 27 = 21 to the right. The lift is the same
            // for each shot.
            body->ApplyLinearImpulse(b2Vec2(-kThrowSide * r1, 0.f), centre, true);
            body->ApplyLinearImpulse(b2Vec2(kThrowSide * r2, 0.f), centre, true);
            body->ApplyLinearImpulse(b2Vec2(0.f, kThrowLift), centre, true);
        }
        layer->musicShotLaveBubble();
        return;
    }
    removeChildByTag(kTagGlow);
    bridge::forEachBubbleBody(world_, [](b2Body*, const Bubble* bubble) {
        if (bubble->getPicture()) bubble->getPicture()->setVisible(true);
    });
    // The timer keeps running, so this is asked again every 0.2 seconds until nothing moves or
    // pops.
    if (anyBubbleBusy()) return;
    eng::logDebug("GameOverUpdate 22 ....");
    unschedule(kTimerThrow);
    if (layer) layer->gameOver();
}

void RemoveLogic::checkGameOver() {
    schedule([this](float dt) { checkGameOverUpdate(dt); }, kTimerGameOver, kGameOverInterval);
}

// Both tests are needed: the first covers bubbles with bodies, the second children of the bubble
// layer tagged as popping, which may have no body left. The timer stops before gameOver(), so it
// is reported once.
void RemoveLogic::checkGameOverUpdate(float) {
    if (anyBubbleBusy()) return;
    for (eng::Node* child : board_->getBubbleLayer()->getChildren())
        if (child->getTag() == board::kTagPopping) return;
    unschedule(kTimerGameOver);
    eng::logDebug("GameOverUpdate11 ...");
    if (GameLayer* layer = board_->getGameLayer()) layer->gameOver();
}

// However many touches a frame brings, each sound is asked for once. The lists are emptied even
// without a game layer, so old touches make no noise later.
void RemoveLogic::disposeMusic() {
    GameLayer* layer = board_->getGameLayer();
    if (!listener_->jarWallContacts.empty() && layer) layer->musicCollodeBucket();
    listener_->jarWallContacts.clear();
    if (!listener_->wallContacts.empty() && layer) layer->musicBubbleHitWall();
    listener_->wallContacts.clear();
}

// Relies on the listener storing the jar as fixtureA and the bubble as fixtureB. The live list is
// walked, so nothing called in the loop may add or remove its records. The jar's tag tells the
// down layer which jar to animate.
void RemoveLogic::disposeGatherBall() {
    DownLayer* down = board_->getDownLayer();
    for (const ContactRecord& record : listener_->jarCatchContacts) {
        Bubble* bubble = bridge::bubbleOfFixture(record.fixtureB);
        if (!bubble) continue;
        board_->removePlacedBubble(bubble);
        bubble->removeBubbleLater();
        eng::Node* jar = bridge::nodeOfFixture(record.fixtureA);
        if (down && jar) down->playTubeBall(jar->getTag());
    }
    listener_->jarCatchContacts.clear();
}

// Only the first record of a frame can score, in whichever order its two sides come; the others
// are dropped with the list.
void RemoveLogic::disposeMaoQiuBall() {
    std::vector<ContactRecord>& list = listener_->hairballContacts;
    if (!list.empty()) {
        eng::Node* a = bridge::nodeOfFixture(list.front().fixtureA);
        eng::Node* b = bridge::nodeOfFixture(list.front().fixtureB);
        Bubble* bubbleA = Bubble::fromPicture(a);
        Bubble* bubbleB = Bubble::fromPicture(b);
        if (bubbleB && a && a->getTag() == board::kTagHairball) {
            if (MaoQiu* hairball = MaoQiu::fromContainer(a)) hairball->addScore(bubbleB);
        } else if (bubbleA && b && b->getTag() == board::kTagHairball) {
            if (MaoQiu* hairball = MaoQiu::fromContainer(b)) hairball->addScore(bubbleA);
        }
    }
    list.clear();
}
