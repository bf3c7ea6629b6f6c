#include "MapLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>

#include "Bubble.h"
#include "BubbleDown.h"
#include "ContactListener.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "GlobalData.h"
#include "LevelData.h"
#include "MoveLayer.h"
#include "physics/ShapeLoader.h"

namespace {

const char* const kLauncherFile = "UI/GameUI/transmit1.png";
const char* const kTopBarFile = "top.png";
const char* const kShapeFiles[] = {
    "box2d/bubble.plist",     "box2d/gem.plist",
    "box2d/jar_gold.plist",   "box2d/jar_gold_collide.plist",
    "box2d/jar_green.plist",  "box2d/jar_green_collide.plist",
    "box2d/jar_purple.plist", "box2d/jar_purple_collide.plist",
};

// Degrees per radian, as the board turns falling pictures.
constexpr float kDegreesPerRadian = 57.29578f;
// A fire ball leaves the board this far under the top of the screen; any other shot this far above it.
constexpr float kFireBallTopMargin = 35.f;
constexpr float kShotTopMargin = 50.f;

// Ready positions relative to the launcher.
constexpr float kSlot1X = -10.f, kSlot1Y = 70.f;
constexpr float kSlot2X = -8.f, kSlot2Y = -45.f;
constexpr float kLabelX = 7.f, kLabelY = -37.f;
// Ready bubble arrival: the move to slot 1 and the pause after it, seconds; the next bubble's scale.
constexpr float kReadyMoveTime = 0.2f;
constexpr float kReadyPauseTime = 0.5f;
constexpr float kNextBubbleScale = 0.8f;

// Anchor and top-bar fixtures.
constexpr float kAnchorFriction = 0.9f, kAnchorRestitution = 0.1f, kAnchorDensity = 0.1f;
constexpr float kTopBarDensity = 2000.f;
constexpr float kTopBarHalfHeight = 0.5f;
constexpr float kTopBarInset = 10.f;
// The side walls reach this many window heights up, whatever the scroll.
constexpr int kWallHeightFactor = 10;

float visibleFieldWidth() {
    GlobalData* global = GlobalData::sharedGlobalData();
    return global->getFixedHeightMode() ? global->getVisibleWidth()
                                        : eng::Director::getInstance()->getVisibleSize().width;
}

} // namespace

MapLayer::MapLayer() = default;

MapLayer::~MapLayer() {
    detachWorld();
}

MapLayer* MapLayer::create(int level, GameScene* scene, b2World* world) {
    auto* board = new MapLayer;
    if (!board->init(level, scene, world)) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

bool MapLayer::init(int level, GameScene* scene, b2World* world) {
    if (!eng::Layer::init() || !world) return false;
    // 1. World, scene, no landing yet.
    world_ = world;
    scene_ = scene;
    level_ = level;
    landingCell_ = {-1.f, -1.f};

    // 2. The layer of the fixed bubbles.
    bubbleLayer_ = eng::Layer::create();
    addChild(bubbleLayer_, board::kZBubbleLayer);

    // 3. Level file and shape files.
    eng::ShapeLoader& shapes = eng::ShapeLoader::getInstance();
    shapes.reset();
    LevelData::getInstance()->InitLveleData(level);
    for (const char* file : kShapeFiles) shapes.addShapesWithFile(file);

    // 4. Listener, anchor bodies, top bar.
    initBox2d();

    // 5. The launcher stands in the middle of the field.
    GlobalData* global = GlobalData::sharedGlobalData();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    launcher_ = eng::Sprite::create(kLauncherFile);
    const float margin = visible.width / 2.f - global->getVisibleWidth() / 2.f;
    const float lx = global->getFixedHeightMode() ? visible.width / 2.f - margin : visible.width / 2.f;
    launcher_->setPosition(lx, board::kLauncherY);
    addChild(launcher_);

    // 6. Empty grids.
    for (auto& row : grid_) row.fill(nullptr);
    for (auto& row : zoneGrid_) row.fill(nullptr);
    placed_.clear();

    // 7. The scroller fills the board and prepares the opening.
    scroller_ = MoveLayer::create(this);
    addChild(scroller_, board::kZScroller);

    // 8. The clearing rules and the aim line join here when they exist.

    // 9. Wide screens centre the field.
    if (global->getFixedHeightMode()) setPosition(margin, 0.f);
    return true;
}

void MapLayer::detachWorld() {
    if (world_ && listener_) world_->SetContactListener(nullptr);
    world_ = nullptr;
}

int MapLayer::getBodyCount() const {
    return world_ ? world_->GetBodyCount() : 0;
}

GameLayer* MapLayer::getGameLayer() const {
    return dynamic_cast<GameLayer*>(getParent());
}

void MapLayer::initBox2d() {
    listener_ = std::make_unique<ContactListener>();
    listener_->SetGameScene(scene_);
    listener_->SetMapLayer(this);
    world_->SetContactListener(listener_.get());

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float halfW = visible.width / 2.f / board::kPixelsPerMetre;
    const float halfH = visible.height / 2.f / board::kPixelsPerMetre;
    b2BodyDef anchorDef;
    anchorDef.type = b2_kinematicBody;
    anchorDef.position.Set(halfW, halfH);
    anchorDef.allowSleep = false;
    anchorDef.awake = true;
    anchorDef.enabled = true;
    b2PolygonShape anchorBox;
    anchorBox.SetAsBox(halfW, halfH);
    b2FixtureDef anchorFixture;
    anchorFixture.shape = &anchorBox;
    anchorFixture.friction = kAnchorFriction;
    anchorFixture.restitution = kAnchorRestitution;
    anchorFixture.density = kAnchorDensity;
    anchorFixture.isSensor = true;
    anchorFixture.filter.categoryBits = 2;
    anchorFixture.filter.maskBits = 0xFFFF;
    anchorFixture.filter.groupIndex = -1;
    anchorA_ = world_->CreateBody(&anchorDef);
    anchorA_->CreateFixture(&anchorFixture);
    anchorB_ = world_->CreateBody(&anchorDef);
    anchorB_->CreateFixture(&anchorFixture);

    // The top bar: what a shot that reaches the top lands against.
    GlobalData* global = GlobalData::sharedGlobalData();
    eng::Sprite* bar = eng::Sprite::create(kTopBarFile);
    bar->setTag(board::kTagTopBar);
    if (bar->getContentSize().width > 0.f)
        bar->setScaleX(global->getVisibleWidth() / bar->getContentSize().width);
    addChild(bar);
    const float barX = global->getFixedHeightMode() ? global->getVisibleWidth() / 2.f : visible.width / 2.f;
    const int height = int(visible.height);
    b2BodyDef barDef;
    barDef.type = b2_dynamicBody;
    barDef.position.Set(barX / board::kPixelsPerMetre, float(height) / board::kPixelsPerMetre + 0.5f);
    barDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<eng::Node*>(bar));
    topBar_ = world_->CreateBody(&barDef);
    b2PolygonShape barBox;
    barBox.SetAsBox((visible.width - kTopBarInset) / 2.f / board::kPixelsPerMetre, kTopBarHalfHeight);
    b2FixtureDef barFixture;
    barFixture.shape = &barBox;
    barFixture.friction = 0.f;
    barFixture.restitution = 0.f;
    barFixture.density = kTopBarDensity;
    barFixture.isSensor = false;
    barFixture.filter.categoryBits = 1;
    barFixture.filter.maskBits = 0xFFFF;
    barFixture.filter.groupIndex = 0;
    topBar_->CreateFixture(&barFixture);
    world_->SetAllowSleeping(true);
    b2WeldJointDef weld;
    weld.Initialize(anchorA_, topBar_, topBar_->GetWorldCenter());
    world_->CreateJoint(&weld);
}

eng::Vec2 MapLayer::getPosByRowAndCol(int row, int col) const {
    const double height = eng::Director::getInstance()->getWinSize().height;
    const double h = board::kHalfCell;
    // C++'s remainder keeps the dividend's sign: row -1 shifts left by half a cell.
    const double x = (2.0 * col * h + h) + double(row % 2) * h + board::kSideGap;
    const double y = height - (2.0 * row * h * board::kRowFactor + h) + double(scrollOffset_);
    return eng::Vec2(float(x), float(y));
}

std::pair<float, float> MapLayer::GetRowColByPos(int x, int y) const {
    const float fx = float(x);
    const float fy = float(y);
    float best = FLT_MAX;
    std::pair<float, float> result{0.f, 0.f};
    for (int row = 0; row < board::kRows; ++row) {
        for (int col = 0; col < board::kCols - (row & 1); ++col) {
            if (grid_[row][col]) continue;
            const eng::Vec2 c = getPosByRowAndCol(row, col);
            const float dx = c.x - fx;
            const float dy = c.y - fy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // "<=": of two cells at the same distance the later one wins.
            if (d <= best) {
                best = d;
                result = {float(row), float(col)};
            }
        }
    }
    return result;
}

std::pair<float, float> MapLayer::GetRowColByPos(int x, int y, const eng::Vec2&) const {
    return GetRowColByPos(x, y);
}

bool MapLayer::GetRowColIsNullByPos(int x, int y) const {
    const eng::Vec2 p{float(x), float(y)};
    auto near = [&](const eng::Vec2& q) {
        const float dx = q.x - p.x;
        const float dy = q.y - p.y;
        return std::sqrt(dx * dx + dy * dy) < board::kClearRadius;
    };
    std::vector<RowCol> around;
    for (const Bubble* bubble : placed_) {
        const BUBBLE_DATA& kind = bubble->getBubbleData();
        if (kind.kind == kBubbleKindAir || !bubble->getIsJoined() || !bubble->getPicture()) continue;
        if (near(bubble->getPicture()->getPosition() + eng::Vec2(0.f, scrollOffset_))) return false;
        if (kind.variantCount > 0 || kind.kind == kBubbleKindGem) {
            around.clear();
            GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
            for (const RowCol& c : around)
                if (near(getPosByRowAndCol(c.row, c.col))) return false;
        }
    }
    return true;
}

eng::Vec2 MapLayer::getReadyPos(int slot) const {
    if (!launcher_) return eng::Vec2();
    const eng::Vec2 l = launcher_->getPosition();
    switch (slot) {
    case 1:
        return eng::Vec2(l.x + kSlot1X, l.y + kSlot1Y);
    case 2:
        return eng::Vec2(l.x + kSlot2X, l.y + kSlot2Y);
    case 10:
        return eng::Vec2(l.x + launcher_->getContentSize().width * 0.25f + kLabelX, l.y + kLabelY);
    default:
        return eng::Vec2();
    }
}

void MapLayer::setBroundBox() {
    if (!world_) return;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float w = float(int(visible.width)) * board::kMetresPerPixel;
    const float h = float(int(visible.height));
    const float top = float(kWallHeightFactor) * h * board::kMetresPerPixel;
    const float field = visibleFieldWidth() * board::kMetresPerPixel;
    b2BodyDef def;
    b2Body* walls = world_->CreateBody(&def);
    b2EdgeShape edge;
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.density = 0.f;
    edge.SetTwoSided(b2Vec2(0.f, 0.f), b2Vec2(w, 0.f));
    walls->CreateFixture(&fixture);
    // The contact listener knows the side walls by their marker nodes.
    const float xs[2] = {0.f, field};
    for (float x : xs) {
        eng::Sprite* marker = eng::Sprite::create();
        marker->setTag(board::kTagWall);
        addChild(marker);
        edge.SetTwoSided(b2Vec2(x, top), b2Vec2(x, 0.f));
        fixture.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<eng::Node*>(marker));
        walls->CreateFixture(&fixture);
    }
}

bool MapLayer::IsMoving() const {
    if (!world_) return false;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        const Bubble* bubble = Bubble::fromPicture(reinterpret_cast<eng::Node*>(body->GetUserData().pointer));
        if (bubble && bubble->getIsMoving()) return true;
    }
    return false;
}

Bubble* MapLayer::getBubble(int row, int col) const {
    return IsValidPos(row, col) ? grid_[row][col] : nullptr;
}

void MapLayer::setBubble(int row, int col, Bubble* bubble) {
    if (IsValidPos(row, col)) grid_[row][col] = bubble;
}

BubbleDown* MapLayer::getBubbleDown(int row, int col) const {
    return IsValidPos(row, col) ? zoneGrid_[row][col] : nullptr;
}

void MapLayer::setBubbleDown(int row, int col, BubbleDown* object) {
    if (IsValidPos(row, col)) zoneGrid_[row][col] = object;
}

void MapLayer::removePlacedBubble(Bubble* bubble) {
    auto it = std::find(placed_.begin(), placed_.end(), bubble);
    if (it != placed_.end()) placed_.erase(it);
}

Bubble* MapLayer::makeReadyBubble(int slot) {
    Bubble* bubble = Bubble::createReadyBubble(this);
    if (!bubble) return nullptr;
    bubble->initBody(world_, anchorB_, RowCol{-1, -1}, false, slot);
    addChild(bubble, board::kZReadyBubble);
    return bubble;
}

void MapLayer::initReadyBubble() {
    Bubble* first = makeReadyBubble(1);
    if (!first) return;
    slot1Bubble_ = first;
    first->playRound();
    readyBubble_ = first;

    Bubble* next = makeReadyBubble(2);
    if (next) {
        next->playArmature("Add");
        if (next->getPicture()) next->getPicture()->setScale(kNextBubbleScale);
    }
    nextBubble_ = next;

    if (first->getPicture())
        first->getPicture()->runAction(eng::MoveTo::create(kReadyMoveTime, getReadyPos(1)));
    eng::Action* pause = eng::DelayTime::create(kReadyPauseTime);
    pause->setTag(board::kActionTagReady);
    first->runAction(pause);
}

void MapLayer::initDownLayer() {
    // The jars, the tube and the hairballs live in the bottom area, which comes with the jar rules.
}

void MapLayer::syncPictures() {
    const float ppm = board::kPixelsPerMetre;
    bool inFlight = false;
    Bubble* fireBall = nullptr;
    Bubble* shot = nullptr;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        eng::Node* node = reinterpret_cast<eng::Node*>(body->GetUserData().pointer);
        if (!node) continue;
        body->SetSleepingAllowed(true);
        if (node->getActionByTag(board::kActionTagReady)) continue;
        const b2Vec2 p = body->GetPosition();
        Bubble* bubble = Bubble::fromPicture(node);
        if (node->getTag() != board::kTagBubblePicture || !bubble) {
            node->setPosition(p.x * ppm, p.y * ppm);
            continue;
        }
        node->setVisible(true);
        // Fixed and falling bubbles live in the bubble layer, which carries the scroll.
        const float shift = bubble->getRowIndex() != -1 ? scrollOffset_ : 0.f;
        node->setPosition(p.x * ppm, p.y * ppm - shift);
        if (bubble->getIsSleep()) body->SetAwake(false);
        if (bubble->getIsfall()) node->setRotation(-body->GetAngle() * kDegreesPerRadian);
        if (bubble->getIsMoving()) inFlight = true;
        if (bubble->getIsHuoQiu()) fireBall = bubble;
        if (bubble->getRowIndex() == -1 && bubble->getIsMoving() && bubble->getIsShootBubble()) {
            b2Vec2 v = body->GetLinearVelocity();
            if (v.Normalize() > 0.f) body->SetLinearVelocity(board::kShotSpeed * v);
            body->SetAwake(true);
            shot = bubble;
        }
        node->setVisible(completed_ || bubble->getIsReadyShow());
    }

    const float height = eng::Director::getInstance()->getVisibleSize().height;
    if (fireBall && fireBall->getPicture() &&
        fireBall->getPicture()->getPositionY() > height - kFireBallTopMargin) {
        if (fireBall->getRowIndex() != -1 &&
            getBubble(fireBall->getRowIndex(), fireBall->getColumnIndex()) == fireBall)
            setBubble(fireBall->getRowIndex(), fireBall->getColumnIndex(), nullptr);
        removePlacedBubble(fireBall);
        fireBall->removeHuoQiu();
        if (listener_) listener_->fireContacts.clear();
        if (shot == fireBall) shot = nullptr;
    }
    if (shot && shot->getPicture() && shot->getPicture()->getPositionY() > height + kShotTopMargin) {
        shot->removeBubble2();
    }
    shotInFlight_ = inFlight;
}

void MapLayer::update(float dt) {
    if (!world_) return;
    world_->Step(dt, board::kVelocityIterations, board::kPositionIterations);
    syncPictures();
    if (scroller_) scroller_->update(dt);
    // The clearing rules, the aim line and the ready-bubble upkeep follow here when they exist.
}

bool MapLayer::onTouchBegan(eng::Touch* touch) {
    if (touch->getId() > 0) return false;
    if (scroller_ && !scroller_->getIsOpeningDone())
        scroller_->setScrollStep(scroller_->getScrollStep() * board::kTouchSpeedUp);
    // Before the board is ready, while a reload or swap runs and without a ready bubble the touch is
    // swallowed; aiming joins here with the aim line.
    if (!boardReady_ || readyLock_ || !slot1Bubble_) return true;
    if (scroller_ && scroller_->getIsScrolling() && shotInFlight_) return false;
    return true;
}

void MapLayer::onTouchMoved(eng::Touch*) {}

void MapLayer::onTouchEnded(eng::Touch*) {
    if (scroller_) scroller_->setScrollStep(board::kScrollStep);
}
