#include "Bubble.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "BodyBridge.h"
#include "GameLayer.h"
#include "MapLayer.h"
#include "NameFormat.h"
#include "RemoveLogic.h"
#include "SoundControl.h"
#include "UpData.h"
#include "armature/Armature.h"
#include "physics/ShapeLoader.h"

namespace {

// Body modes of the bubble-kind table.
const char* const kBodyModeCircle = "0";
const char* const kBodyModeShape = "1";
// Outline of the gem bodies in "box2d/gem.plist".
const char* const kGemShape = "gem";

// Points of a pop by kind.
constexpr int kPointsOrdinary = 5;
constexpr int kPointsAir = 20;
constexpr int kPointsBlackHole = 300;

// Mass given to a dynamic body whose fixtures have no density (kilograms).
constexpr float kMasslessBodyMass = 1.f;

// Filter of falling bubbles: they pass through the board (category 2).
constexpr uint16_t kCategoryBubble = 2;
constexpr uint16_t kCategoryFalling = 4;
constexpr uint16_t kMaskAll = 0xFFFF;
constexpr uint16_t kMaskFalling = 0xFFFD;

// "%s_<suffix>" of an animation name, cut to 63 characters like a 64-byte buffer.
std::string movementName(const std::string& armature, const char* suffix) {
    char buffer[kNameBufferSize] = {0};
    std::snprintf(buffer, sizeof buffer, "%s_%s", armature.c_str(), suffix);
    return buffer;
}

// The engine also reports the start of a movement (at the next update); reacting to that would cut
// every pop and hit after one frame, so the callbacks here wait for the end of a lap.
bool endsMovement(eng::MovementEventType type) {
    return type != eng::MovementEventType::START;
}

// A uniform draw in [0, 1) from the game's random source, in single precision.
float draw01() {
    return float(board::randomUnit());
}

} // namespace

Bubble* Bubble::create(const LEVELDATA& cell, MapLayer* board) {
    auto* bubble = new Bubble;
    if (!bubble->init() || !bubble->initWithLevelData(cell, board)) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

Bubble* Bubble::create(const BUBBLE_DATA& kind, MapLayer* board) {
    auto* bubble = new Bubble;
    if (!bubble->init() || !bubble->initWithBubbleData(kind, board)) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

Bubble* Bubble::createReadyBubble(MapLayer* board) {
    auto* bubble = new Bubble;
    if (!bubble->init() || !bubble->initReadyBubble(board)) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

// The body belongs to the world, which may already be gone when the scene graph lets go of a bubble.
Bubble::~Bubble() = default;

Bubble* Bubble::fromPicture(eng::Node* node) {
    if (!node || node->getTag() != board::kTagBubblePicture) return nullptr;
    eng::Node* parent = node->getParent();
    // Asked for every body several times a frame: a parent that is a plain bubble answers from its type
    // alone, without the cast's search of the class tree.
    if (parent && typeid(*parent) == typeid(Bubble)) return static_cast<Bubble*>(parent);
    return dynamic_cast<Bubble*>(parent);
}

bool Bubble::initWithLevelData(const LEVELDATA& cell, MapLayer* board) {
    kind_ = BubbleData::SharedBubbleDate()->GetBubbleDateByKey(cell.key);
    kind_.partIndex = cell.part;
    kind_.variant = cell.color;
    cell_ = cell;
    row_ = -1;
    col_ = -1;
    board_ = board;
    return true;
}

bool Bubble::initWithBubbleData(const BUBBLE_DATA& kind, MapLayer* board) {
    kind_ = kind;
    row_ = -1;
    col_ = -1;
    board_ = board;
    return true;
}

std::vector<ObjChance> Bubble::readyCandidates(const MapLayer* board) {
    std::vector<ObjChance> chances = LevelData::getInstance()->chances;
    for (ObjChance& c : chances) c.found = false;
    // Only kinds still present in the lowest eight occupied rows are offered.
    std::vector<ObjChance> candidates;
    const int boardRow = boardRowOf(board);
    for (ObjChance& c : chances) {
        bool found = false;
        for (int row = boardRow - 1; row >= boardRow - 8 && row >= 0 && !found; --row) {
            for (int col = 0; col < RowWidth(row) && !found; ++col) {
                Bubble* bubble = board ? board->getBubble(row, col) : nullptr;
                if (bubble && bubble->getBubbleData().key == c.Key) found = true;
            }
        }
        if (found) {
            c.found = true;
            candidates.push_back(c);
        }
    }
    return candidates.empty() ? chances : candidates;
}

bool Bubble::initReadyBubble(MapLayer* board) {
    board_ = board;
    const std::vector<ObjChance> candidates = readyCandidates(board);
    if (candidates.empty()) {
        eng::logError("level %d has no ready kinds: no ready bubble can be made",
                      board ? board->getLevel() : 0);
        return false;
    }
    const float count = float(candidates.size());
    size_t pick = size_t(float(board::randomUnit()) * count);
    if (pick >= candidates.size()) pick = 0;
    kind_ = BubbleData::SharedBubbleDate()->GetBubbleDateByKey(candidates[pick].Key);
    row_ = -1;
    col_ = -1;
    return true;
}

int Bubble::getBoardRow() const {
    return boardRowOf(board_);
}

int Bubble::boardRowOf(const MapLayer* board) {
    if (!board) return 0;
    for (int row = 0; row < board::kRows; ++row) {
        bool empty = true;
        for (int col = 0; col < RowWidth(row) && empty; ++col)
            if (board->getBubble(row, col)) empty = false;
        if (empty) return row;
    }
    return 0;
}

eng::Vec2 Bubble::homePosition() const {
    if (!board_) return eng::Vec2();
    if (row_ == -1 && col_ == -1) return board_->getReadyPos(readySlot_);
    return board_->getPosByRowAndCol(row_, col_);
}

eng::Vec2 Bubble::cellLayerPosition() const {
    if (!board_) return eng::Vec2();
    return board_->getPosByRowAndCol(row_, col_) - eng::Vec2(0.f, board_->getScrollOffset());
}

void Bubble::placeAtCell() {
    // A shot that pops where it flies (lightning, a gem of its colour) has no cell: cell (-1, -1) lies
    // off the top-left corner, so its picture stays where it is.
    if (picture_ && IsValidPos(row_, col_)) picture_->setPosition(cellLayerPosition());
}

bool Bubble::makePicture() {
    std::string name;
    std::string idle;
    if (kind_.bodyMode == kBodyModeCircle) {
        name = kind_.armature;
        idle = movementName(kind_.armature, "Static");
    } else if (kind_.bodyMode == kBodyModeShape && kind_.partIndex == 0) {
        // The gem's animation and movement names are patterns that take its colour.
        if (!formatIntPattern(kind_.armature, {kind_.variant}, name) ||
            !formatIntPattern(movementName(kind_.armature, "Static"), {kind_.variant}, idle)) {
            eng::logWarning("bubble kind '%s': animation pattern '%s' does not take a colour number",
                            kind_.key.c_str(), kind_.armature.c_str());
            return false;
        }
        eng::logDebug("  %s   ", idle.c_str());
    } else {
        return false;
    }
    armature_ = eng::Armature::create(name);
    // Without its art a bubble keeps an empty picture so it still has a place, a body and a cell.
    picture_ = armature_ ? static_cast<eng::Node*>(armature_) : eng::Node::create();
    addChild(picture_, board::kZPicture, board::kTagBubblePicture);
    play(idle);
    return true;
}

void Bubble::play(const std::string& movement) {
    if (armature_) armature_->getAnimation()->play(movement);
}

void Bubble::initBody(b2World* world, b2Body* anchor, RowCol cell, bool full, int readySlot) {
    world_ = world;
    anchor_ = anchor;
    row_ = cell.row;
    col_ = cell.col;
    full_ = full;
    readySlot_ = readySlot;
    if (!makePicture()) return;
    createBody();
    if (picture_ && body_) {
        const b2Vec2 p = body_->GetPosition();
        const float offset = board_ ? board_->getScrollOffset() : 0.f;
        picture_->setPosition(p.x * board::kPixelsPerMetre, p.y * board::kPixelsPerMetre - offset);
    }
    if (cell_.cover != "N" && !cell_.cover.empty() && picture_) addFunction();
}

void Bubble::createBody() {
    if (!world_) return;
    b2CircleShape circle;
    circle.m_radius = full_ ? board::kFullRadius : board::kReadyRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = kCategoryBubble;
    fixture.filter.maskBits = kMaskAll;
    fixture.filter.groupIndex = 0;
    fixture.density = full_ ? 1.2f : 0.f;
    fixture.restitution = full_ ? 0.f : 1.f;

    const eng::Vec2 position = homePosition();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x * board::kMetresPerPixel, position.y * board::kMetresPerPixel);
    def.userData.pointer = bridge::userDataOf(picture_);
    if (kind_.bodyMode == kBodyModeCircle) {
        def.gravityScale = full_ ? 1.f : 0.f;
        body_ = world_->CreateBody(&def);
        body_->CreateFixture(&fixture);
        // Box2D 2.4 leaves a dynamic body of density 0 without mass, and a massless body takes no
        // impulse: the shot would fly through the walls. Older releases gave such a body 1 kg, which is
        // what the ready bubbles' density 0 relies on.
        if (body_->GetMass() <= 0.f) {
            b2MassData mass;
            mass.mass = kMasslessBodyMass;
            mass.center.SetZero();
            mass.I = 0.f;
            body_->SetMassData(&mass);
        }
    } else if (kind_.bodyMode == kBodyModeShape && kind_.partIndex == 0) {
        def.gravityScale = 1.f;
        body_ = world_->CreateBody(&def);
        eng::ShapeLoader::getInstance().addFixturesToBody(body_, kGemShape);
        if (picture_)
            picture_->setAnchorPoint(eng::ShapeLoader::getInstance().anchorPointForShape(kGemShape));
    } else {
        return;
    }
    if (picture_) picture_->setPosition(position);
    addJoint(position);
}

void Bubble::addJoint(const eng::Vec2& p) {
    if (!body_ || !world_ || !anchor_) return;
    joined_ = true;
    const float a = p.x / board::kPixelsPerMetre;
    const float b = p.y / board::kPixelsPerMetre;
    const b2Vec2 c = body_->GetPosition();
    const float o = board::kSpringAnchorOffset;
    const float q = board::kSpringBubbleOffset;
    // Four crossed springs hold the bubble at its cell and let it wobble when hit.
    const b2Vec2 pairs[4][2] = {
        {{a - o, b - o}, {c.x - q, c.y - q}},
        {{a + o, b + o}, {c.x + q, c.y + q}},
        {{a - o, b + o}, {c.x - q, c.y + q}},
        {{a + o, b - o}, {c.x + q, c.y - q}},
    };
    for (const auto& pair : pairs) {
        b2DistanceJointDef def;
        def.Initialize(anchor_, body_, pair[0], pair[1]);
        // Initialize pins both limits to the rest length; the springs must stretch.
        def.minLength = 0.f;
        def.maxLength = board::kSpringMaxLength;
        def.collideConnected = true;
        b2LinearStiffness(def.stiffness, def.damping, board::kSpringHertz, board::kSpringDampingRatio,
                          anchor_, body_);
        world_->CreateJoint(&def);
    }
}

void Bubble::removeJoint() {
    joined_ = false;
    if (!body_ || !world_) return;
    while (b2JointEdge* edge = body_->GetJointList()) world_->DestroyJoint(edge->joint);
}

void Bubble::removeBody() {
    joined_ = false;
    if (!body_) return;
    // The world tells the contact listener, so no later pass of the frame meets the body's touches.
    if (world_) world_->DestroyBody(body_);
    body_ = nullptr;
}

void Bubble::concealBody() {
    if (!body_) return;
    removeJoint();
    removeBody();
    setIsShow(false);
    if (picture_) picture_->setVisible(false);
    if (cover_) cover_->setVisible(false);
}

void Bubble::showBody() {
    if (body_) return;
    setIsShow(true);
    if (picture_) picture_->setVisible(true);
    if (cover_) cover_->setVisible(true);
    full_ = true;
    createBody();
}

void Bubble::showBody2() {
    if (body_) return;
    setIsShow(true);
    full_ = true;
    createBody();
}

void Bubble::startFall(float density, float friction) {
    setIsfall(true);
    setIsRemoving(true);
    // A row too far above the lowest one has no body and a hidden picture. It takes both back at its
    // cell and drops from there like the rest, into view and into the jars; only a jar ends a fall.
    if (!body_) {
        setIsSleep(false);
        showBody();
    }
    removeJoint();
    removeYunduo();
    if (!body_) {
        // Nothing to fall with (a bubble off any world): it leaves at once instead of falling for ever.
        removeBubbleLater();
        return;
    }
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = kCategoryFalling;
        filter.maskBits = kMaskFalling;
        filter.groupIndex = 0;
        f->SetFilterData(filter);
        f->SetDensity(density);
        f->SetFriction(friction);
        f->SetRestitution(0.6f);
    }
}

void Bubble::fallBubble() {
    startFall(100.f, 10.8f);
    if (!body_) return;
    const b2Vec2 centre = body_->GetWorldCenter();
    const float r1 = draw01(), r2 = draw01(), r3 = draw01(), r4 = draw01();
    body_->ApplyLinearImpulse(b2Vec2(-20.f * r1, 0.f), centre, true);
    body_->ApplyLinearImpulse(b2Vec2(20.f * r2, 0.f), centre, true);
    body_->ApplyLinearImpulse(b2Vec2(0.f, -30.f - 20.f * r3), centre, true);
    body_->SetAngularVelocity(5.f * r4);
}

void Bubble::fallBubble2() {
    startFall(1000.f, 5.8f);
}

void Bubble::playRound() {
    if (getIsHuoQiuMoving()) return;
    play(movementName(kind_.armature, "Round"));
}

void Bubble::playMoving() {
    setIsHuoQiuMoving(true);
    setIsMoving(true);
    play(movementName(kind_.armature, "Moving"));
}

void Bubble::playArmature(const std::string& name) {
    if (getIsHuoQiuMoving() || !armature_) return;
    armature_->getAnimation()->play(movementName(kind_.armature, name.c_str()));
    armature_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature*, eng::MovementEventType type, const std::string&) {
            if (!endsMovement(type) || getIsHuoQiuMoving()) return;
            armature_->getAnimation()->setMovementEventCallFunc(nullptr);
            play(movementName(kind_.armature, "Static"));
        });
}

void Bubble::removeBubble() {
    if (getIsWaitRemove()) return;
    if (GameLayer* layer = board_ ? board_->getGameLayer() : nullptr) layer->sureRemoveBubble(this);
    placeAtCell();
    setIsWaitRemove(true);
    runAction(eng::Sequence::create(eng::DelayTime::create(float(getIRemoveIndex()) * board::kPopInterval),
                                    eng::CallFunc::create([this] { removeBubbleCallback(); })));
}

void Bubble::removeBubbleCallback() {
    if (getIsRemoveBack()) return;
    placeAtCell();
    setIsRemoveBack(true);

    RemoveLogic* rules = board_ ? board_->getRemoveLogic() : nullptr;
    if (rules) rules->checkRoundBall(this);
    GameLayer* layer = board_ ? board_->getGameLayer() : nullptr;
    if (picture_ && layer) {
        const eng::Vec2 at = picture_->getPosition() + eng::Vec2(0.f, board_->getScrollOffset());
        switch (kind_.kind) {
        case kBubbleKindOrdinary:
            layer->addScore(kPointsOrdinary, at, kind_.scoreTag);
            layer->musicBubbleRemove();
            break;
        case kBubbleKindAir:
            layer->addScore(kPointsAir, at, kind_.scoreTag);
            layer->musicBubbleRemove();
            break;
        case kBubbleKindLightning:
            layer->musicLightBubbleSpark();
            break;
        case kBubbleKindRock:
            layer->musicRockRemove();
            break;
        case kBubbleKindBlackHole:
            layer->addScore(kPointsBlackHole, at, kind_.scoreTag);
            layer->musicBlackHoleBlast();
            break;
        default:
            break;
        }
    }
    if (layer && getIsZhaDan()) layer->musicBombExplode();
    if (layer && getIsHuoQiu()) layer->musicFlameBubble();

    if (body_ && row_ != -1) {
        const eng::Vec2 centre = board_->getPosByRowAndCol(row_, col_);
        body_->SetTransform(b2Vec2(centre.x * board::kMetresPerPixel, centre.y * board::kMetresPerPixel),
                            body_->GetAngle());
    }
    setIsWaitRemove(false);
    setIsRemoving(true);
    if (kind_.kind == kBubbleKindLightning)
        setIsShanDianRemoving(true);
    else
        removeBody();

    // A part without a picture, or a picture whose art is missing, has nothing to animate: it goes now.
    if (!picture_ || !armature_) {
        finishRemoval();
        return;
    }
    // A lightning bubble's burst clears its row once more, and what hung from it falls.
    if (kind_.kind == kBubbleKindLightning && rules) {
        rules->checkLightningBall(this);
        rules->FallBubble(rules->checkFallBubble());
    }

    if (kind_.bodyMode == kBodyModeCircle) {
        play(movementName(kind_.armature, "Remove"));
        placeAtCell();
    } else if (kind_.bodyMode == kBodyModeShape && kind_.partIndex == 0) {
        std::string name;
        if (formatIntPattern(kind_.armature, {kind_.variant}, name)) play(movementName(name, "Remove"));
        placeAtCell();
    }
    if (getIsFunction() && cover_) {
        if (auto* cover = dynamic_cast<eng::Armature*>(cover_)) cover->getAnimation()->play("yunduo_Remove");
    }
    if (kind_.armature == "cat") SoundControl::sharedSoundControl()->playEffect("catsave", false);
    if (kind_.kind == kBubbleKindGem && layer) layer->musicGemBreak();

    armature_->getAnimation()->setFrameEventCallFunc([this](eng::Bone*, const std::string&, int, int) {
        if (GameLayer* l = board_ ? board_->getGameLayer() : nullptr) l->showRemoveBubble(this);
    });
    installRemovalCallback();
    setTag(board::kTagPopping);
}

void Bubble::installRemovalCallback() {
    if (!armature_) return;
    armature_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature*, eng::MovementEventType type, const std::string&) {
            if (endsMovement(type)) finishRemoval();
        });
}

void Bubble::finishRemoval() {
    if (armature_) {
        armature_->getAnimation()->setMovementEventCallFunc(nullptr);
        armature_->getAnimation()->setFrameEventCallFunc(nullptr);
    }
    if (kind_.kind == kBubbleKindLightning && body_) removeBody();
    removeFromParent();
}

void Bubble::removeBubble2() {
    setIsRemoving(true);
    if (kind_.kind == kBubbleKindLightning) setIsShanDianRemoving(true);
    // The node goes now, so its body goes with it (a falling lightning bubble caught by a jar has one):
    // a body left behind would carry a picture that no longer exists.
    removeBody();
    removeFromParent();
}

void Bubble::removeBubble3(float) {
    removeBubble2();
}

void Bubble::removeBubbleLater() {
    scheduleOnce([this](float dt) { removeBubble3(dt); }, board::kRemoveLaterDelay, "removeBubble3");
}

void Bubble::removeHuoQiu() {
    setIsRemoving(true);
    removeBody();
    GameLayer* layer = board_ ? board_->getGameLayer() : nullptr;
    if (layer) layer->showRemoveBubble(this);
    play("fireball_Remove");
    if (armature_)
        installRemovalCallback();
    else
        removeFromParent();
    if (layer) layer->musicFlameBubble();
}

void Bubble::removeZhaDan() {
    setIsRemoving(true);
    removeBody();
    GameLayer* layer = board_ ? board_->getGameLayer() : nullptr;
    if (layer) layer->showRemoveBubble(this);
    play("zhadan_Remove");
    if (armature_)
        installRemovalCallback();
    else
        removeFromParent();
    if (layer) layer->musicBombExplode();
}

void Bubble::removeCaiQiu() {
    setIsRemove(true);
    removeBody();
    if (GameLayer* layer = board_ ? board_->getGameLayer() : nullptr) layer->showRemoveBubble(this);
    play("caiqiu_Remove");
    if (armature_)
        installRemovalCallback();
    else
        removeFromParent();
}

void Bubble::removeYunduo() {
    if (!getIsFunction()) return;
    setIsFunction(false);
    if (auto* cover = dynamic_cast<eng::Armature*>(cover_)) cover->getAnimation()->play("yunduo_Remove");
}

void Bubble::addFunction() {
    if (!picture_) return;
    setIsFunction(true);
    const Up_Ddata data = UpData::SharedUpDate()->GetUpDateByKey(cell_.cover);
    eng::Armature* cover = eng::Armature::create(data.armature);
    // A cover without its art still marks the bubble; there is just nothing to draw.
    cover_ = cover ? static_cast<eng::Node*>(cover) : eng::Node::create();
    // Children sit in the picture's content space: its centre is the bubble's centre.
    const eng::Size box = picture_->getContentSize();
    cover_->setPosition(box.width / 2.f, box.height / 2.f);
    picture_->addChild(cover_, board::kZCover, board::kTagCover);
    if (cover) cover->getAnimation()->play(movementName(data.armature, "Static"));
}

void Bubble::replacePicture(const std::string& name, int z) {
    if (picture_) picture_->removeFromParent();
    cover_ = nullptr;
    armature_ = eng::Armature::create(name);
    picture_ = armature_ ? static_cast<eng::Node*>(armature_) : eng::Node::create();
    addChild(picture_, z, board::kTagBubblePicture);
    if (body_) body_->GetUserData().pointer = bridge::userDataOf(picture_);
}

void Bubble::changeToHuoQiu() {
    replacePicture("fireball", 0);
    kind_.armature = "fireball";
    setIsHuoQiu(true);
    setIsZhaDan(false);
    setIsCaiQiu(false);
    if (body_ && body_->GetFixtureList()) body_->GetFixtureList()->SetSensor(true);
    playRound();
    setIsSkill(true);
    setLocalZOrder(board::kZSkillShot);
}

void Bubble::changeToZhaDan() {
    replacePicture("zhadan", 0);
    kind_.armature = "zhadan";
    setIsZhaDan(true);
    setIsHuoQiu(false);
    setIsCaiQiu(false);
    if (body_ && body_->GetFixtureList()) body_->GetFixtureList()->SetSensor(false);
    playRound();
    setIsSkill(true);
    setLocalZOrder(board::kZSkillShot);
}

void Bubble::changeToCaiQiu() {
    replacePicture("caiqiu", 0);
    kind_.armature = "caiqiu";
    setIsCaiQiu(true);
    setIsHuoQiu(false);
    setIsZhaDan(false);
    if (body_ && body_->GetFixtureList()) body_->GetFixtureList()->SetSensor(false);
    playRound();
    setIsSkill(true);
}

void Bubble::changeBaoshiColor(int colour) {
    if (!body_) return;
    kind_.variant = colour;
    std::string name;
    if (!formatIntPattern(kind_.armature, {colour}, name)) return;
    replacePicture(name, board::kZPicture);
}

bool Bubble::reduceLife() {
    if (getLefe() == 1) return false;
    const int before = getLefe();
    setLefe(before - 1);
    if (before == 3 && armature_) {
        armature_->getAnimation()->play("heidong_Hit");
        armature_->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature*, eng::MovementEventType type, const std::string&) {
                if (!endsMovement(type)) return;
                armature_->getAnimation()->setMovementEventCallFunc(nullptr);
                armature_->getAnimation()->play("heidong_Static01");
            });
    }
    if (getLefe() == 1 && armature_) {
        armature_->getAnimation()->play("heidong_Hit01");
        armature_->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature*, eng::MovementEventType type, const std::string&) {
                if (!endsMovement(type)) return;
                armature_->getAnimation()->setMovementEventCallFunc(nullptr);
                armature_->getAnimation()->play("heidong_Static02");
            });
    }
    return true;
}
