/*
 * Runs a bubble-shooter board on a box2d world owned elsewhere: it builds the grids, launcher, top
 * bar and walls, then turns touches into shots. Each update() steps the physics and copies body
 * positions onto the pictures. It then drives the scroller, the clearing rules and the aim line,
 * and finally the two ready-bubble state machines. Firing or swapping only starts a movement and
 * sets readyLock_; later frames finish it in upReadyBubble() or upExchangeReadyBubble() and
 * release the lock. During such a movement the picture leads and the body follows, the reverse of
 * normal play.
 */
#include "MapLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>

#include "BodyBridge.h"
#include "Bubble.h"
#include "BubbleDown.h"
#include "ContactListener.h"
#include "DownLayer.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "GlobalData.h"
#include "LevelData.h"
#include "LineContainer.h"
#include "MoveLayer.h"
#include "RemoveLogic.h"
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
// A reload grows the arriving bubble back to full size in this time; after any arrival the bubble rests
// this long before it may swap.
constexpr float kReloadScaleTime = 0.3f;
constexpr float kArrivalRest = 0.2f;

// Aiming: a touch whose direction is flatter than this cosine (about 14 degrees) neither shows the line
// nor fires; the line follows a finger this far above slot 1, a release fires this far above it.
constexpr double kFlatAimCosine = 0.97;
constexpr float kAimMargin = 30.f;
// The two margins differ on purpose of use: a finger dragged to 40 above slot 1 still moves the
// line, but releasing it there does not fire, because the release must be more than 50 above.
constexpr float kFireMargin = 50.f;

// Anchor and top-bar fixtures.
constexpr float kAnchorFriction = 0.9f, kAnchorRestitution = 0.1f, kAnchorDensity = 0.1f;
constexpr float kTopBarDensity = 2000.f;
constexpr float kTopBarHalfHeight = 0.5f;
constexpr float kTopBarInset = 10.f;
// The side walls reach this many window heights up, whatever the scroll.
constexpr int kWallHeightFactor = 10;

// The width the right wall stands at. In fixed-height mode the field can be narrower than the
// screen, so the screen width would put the wall in the wrong place.
float visibleFieldWidth() {
    GlobalData* global = GlobalData::sharedGlobalData();
    return global->getFixedHeightMode() ? global->getVisibleWidth()
                                        : eng::Director::getInstance()->getVisibleSize().width;
}

} // namespace

MapLayer::MapLayer() = default;

// The world outlives this call and holds raw pointers to listener_, which is destroyed with the
// members right after this body, so it must be unhooked first.
MapLayer::~MapLayer() {
    detachWorld();
}

// Returns an autoreleased board, so the caller has to add or retain it. When init() fails the
// half-built board is deleted at once and null comes back.
MapLayer* MapLayer::create(int level, GameScene* scene, b2World* world) {
    auto* board = new MapLayer;
    if (!board->init(level, scene, world)) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

// The order matters: the level data must be accepted before the shapes are reset and the listener
// is installed, and the grids must be empty before the scroller fills them. A refused level
// therefore leaves the world's current listeners in place.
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

    // 3. Level file and shape files. A refused file would leave the previous level's records, or none:
    // no board for this level, and the shapes of the board still on stage stay as they are.
    if (!LevelData::getInstance()->InitLveleData(level)) return false;
    eng::ShapeLoader& shapes = eng::ShapeLoader::getInstance();
    shapes.reset();
    for (const char* file : kShapeFiles) shapes.addShapesWithFile(file);

    // 4. Listener, anchor bodies, top bar.
    initBox2d();

    // 5. The launcher stands in the middle of the field.
    GlobalData* global = GlobalData::sharedGlobalData();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    launcher_ = eng::Sprite::create(kLauncherFile);
    // Half of what the screen has over the field. With a screen of 1000 and a field of 640 the
    // margin is 500 - 320 = 180, and the launcher stands at 500 - 180 = 320 in board coordinates.
    // Step 9 shifts the whole board by 180, which brings it back to the screen's middle at 500.
    const float margin = visible.width / 2.f - global->getVisibleWidth() / 2.f;
    const float lx = global->getFixedHeightMode() ? visible.width / 2.f - margin : visible.width / 2.f;
    launcher_->setPosition(lx, board::kLauncherY);
    addChild(launcher_);

    // 6. Empty grids.
    for (auto& row : grid_) row.fill(nullptr);
    for (auto& row : zoneGrid_) row.fill(nullptr);
    // Both cached cell lists start stale because the grids were cleared directly here, not through
    // setBubble() or setBubbleDown(), which would have set the flags.
    occupiedStale_ = zoneCellsStale_ = true;
    placed_.clear();

    // 7. The scroller fills the board and prepares the opening.
    scroller_ = MoveLayer::create(this);
    addChild(scroller_, board::kZScroller);

    // 8. The clearing rules and the aim line.
    rules_ = RemoveLogic::create(this);
    addChild(rules_);
    line_ = LineContainer::create();
    line_->SetMapLayer(this);
    addChild(line_);

    // 9. Wide screens centre the field.
    if (global->getFixedHeightMode()) setPosition(margin, 0.f);
    return true;
}

// Clears the world's listeners only if this board got as far as creating its own, so a board
// refused in init() does not unhook another one's. Afterwards world_ is null, which makes
// update(), stepPhysics() and setBroundBox() do nothing and a second call harmless.
void MapLayer::detachWorld() {
    if (world_ && listener_) {
        world_->SetContactListener(nullptr);
        world_->SetDestructionListener(nullptr);
    }
    world_ = nullptr;
}

int MapLayer::getBodyCount() const {
    return world_ ? world_->GetBodyCount() : 0;
}

// Null until the board has been added to a GameLayer, or when its parent is of another type, so
// callers test the result.
GameLayer* MapLayer::getGameLayer() const {
    return dynamic_cast<GameLayer*>(getParent());
}

// Installs the listener, then creates two screen-sized anchor bodies and the top bar. The anchors
// are the fixed ends for joints: anchorA_ holds the top bar, anchorB_ is handed to each ready
// bubble.
void MapLayer::initBox2d() {
    listener_ = std::make_unique<ContactListener>();
    listener_->SetGameScene(scene_);
    listener_->SetMapLayer(this);
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float halfW = visible.width / 2.f / board::kPixelsPerMetre;
    const float halfH = visible.height / 2.f / board::kPixelsPerMetre;
    b2BodyDef anchorDef;
    // A kinematic body with no velocity stays where it is whatever is joined to it. The fixture is
    // a sensor, so although it covers the whole screen it pushes nothing away.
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
    // A picture without width would make the scale a division by zero.
    if (bar->getContentSize().width > 0.f)
        bar->setScaleX(global->getVisibleWidth() / bar->getContentSize().width);
    addChild(bar);
    const float barX = global->getFixedHeightMode() ? global->getVisibleWidth() / 2.f : visible.width / 2.f;
    const int height = int(visible.height);
    b2BodyDef barDef;
    barDef.type = b2_dynamicBody;
    // The centre lies 0.5 m above the top of the screen and the half height is also 0.5 m, so the
    // bar's lower face is exactly at the top edge. Changing one of the two numbers moves that
    // face.
    barDef.position.Set(barX / board::kPixelsPerMetre, float(height) / board::kPixelsPerMetre + 0.5f);
    barDef.userData.pointer = bridge::userDataOf(bar);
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
    // The bar is a dynamic body, so this weld to the anchor is what keeps it in place. It has to
    // be made after the bar's fixture exists, since the fixture decides the mass centre used as
    // the weld point.
    weld.Initialize(anchorA_, topBar_, topBar_->GetWorldCenter());
    world_->CreateJoint(&weld);
}

// Centre of a cell in board coordinates, scroll included. With h as half a cell, column 3 lies at
// 7h plus the side gap in row 2 and at 8h plus the gap in row 1, as odd rows are shifted by h.
// Rows go downwards, so row 0 is centred h below the top before scrolling.
eng::Vec2 MapLayer::getPosByRowAndCol(int row, int col) const {
    const double height = eng::Director::getInstance()->getWinSize().height;
    const double h = board::kHalfCell;
    // C++'s remainder keeps the dividend's sign: row -1 shifts left by half a cell.
    const double x = (2.0 * col * h + h) + double(row % 2) * h + board::kSideGap;
    const double y = height - (2.0 * row * h * board::kRowFactor + h) + double(scrollOffset_);
    return eng::Vec2(float(x), float(y));
}

// Finds the empty cell nearest to a point by measuring every one. The cell centres include the
// scroll, so the point must be in board coordinates too. On a completely full grid the result is
// (0, 0), which cannot be told apart from a real hit on that cell.
std::pair<float, float> MapLayer::GetRowColByPos(int x, int y) const {
    const float fx = float(x);
    const float fy = float(y);
    float best = FLT_MAX;
    std::pair<float, float> result{0.f, 0.f};
    for (int row = 0; row < board::kRows; ++row) {
        for (int col = 0; col < RowWidth(row); ++col) {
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

// The third argument has no influence on the result.
std::pair<float, float> MapLayer::GetRowColByPos(int x, int y, const eng::Vec2&) const {
    return GetRowColByPos(x, y);
}

// Tells whether a point is clear of the fixed bubbles: false as soon as a joined bubble with a
// picture is nearer than kClearRadius. Air bubbles do not count.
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
        // Pictures of fixed bubbles are placed in the scrolled layer, so the scroll is added to
        // get board coordinates. The cell positions below already contain it and must not get it
        // twice.
        if (near(bubble->getPicture()->getPosition() + eng::Vec2(0.f, scrollOffset_))) return false;
        // These kinds also block the cells around them, not just their own spot.
        if (kind.variantCount > 0 || kind.kind == kBubbleKindGem) {
            around.clear();
            GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
            for (const RowCol& c : around)
                if (near(getPosByRowAndCol(c.row, c.col))) return false;
        }
    }
    return true;
}

// Slots 1 and 2 are the places of the ready bubbles and 10 is that of the label. For a launcher at
// (320, 100) slot 1 is (310, 170) and slot 2 is (312, 55). Another number, or a missing launcher,
// gives (0, 0).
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

// Builds one static body with a floor and two side walls. For a window 960 high the walls reach
// 9600 up, so a bubble above the visible part is still held in.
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
    // box2d copies the shape in CreateFixture, so the same edge can be rewritten for the next
    // fixture.
    fixture.shape = &edge;
    fixture.density = 0.f;
    // The floor comes first because the fixture definition is reused: once a wall has put its
    // marker in userData, a floor made after it would carry that marker too.
    edge.SetTwoSided(b2Vec2(0.f, 0.f), b2Vec2(w, 0.f));
    walls->CreateFixture(&fixture);
    // The contact listener knows the side walls by their marker nodes.
    const float xs[2] = {0.f, field};
    for (float x : xs) {
        eng::Sprite* marker = eng::Sprite::create();
        marker->setTag(board::kTagWall);
        // The fixture stores only the marker's address. Being a child of the board keeps the
        // marker alive for as long as the board is.
        addChild(marker);
        edge.SetTwoSided(b2Vec2(x, top), b2Vec2(x, 0.f));
        fixture.userData.pointer = bridge::userDataOf(marker);
        walls->CreateFixture(&fixture);
    }
}

bool MapLayer::IsMoving() const {
    return bridge::forEachBubbleBody(world_,
                                     [](b2Body*, const Bubble* bubble) { return bubble->getIsMoving(); });
}

// Writes one grid cell; positions off the grid are ignored and null empties the cell. The cached
// list is marked stale only on a real change. placed_ is not touched, so taking a bubble off the
// board also needs removePlacedBubble().
void MapLayer::setBubble(int row, int col, Bubble* bubble) {
    if (!IsValidPos(row, col)) return;
    if (grid_[row][col] != bubble) occupiedStale_ = true;
    grid_[row][col] = bubble;
}

void MapLayer::setBubbleDown(int row, int col, BubbleDown* object) {
    if (!IsValidPos(row, col)) return;
    if (zoneGrid_[row][col] != object) zoneCellsStale_ = true;
    zoneGrid_[row][col] = object;
}

namespace {

// Collects the filled cells row by row from the left. RowWidth() limits each row, so array entries
// beyond a shorter row are not read.
template <class T, class Grid> void listOccupied(const Grid& grid, std::vector<OccupiedCell<T>>& out) {
    out.clear();
    for (int row = 0; row < board::kRows; ++row)
        for (int col = 0; col < RowWidth(row); ++col)
            if (T* item = grid[row][col]) out.push_back({row, col, item});
}

} // namespace

// Rebuilds the list only after setBubble() changed something. The reference is to one shared
// vector, so a loop that changes the grid and calls this again finds its iterators invalid; such a
// loop needs a copy.
const std::vector<OccupiedCell<Bubble>>& MapLayer::getOccupiedCells() const {
    if (occupiedStale_) {
        listOccupied<Bubble>(grid_, occupied_);
        occupiedStale_ = false;
    }
    return occupied_;
}

// Works like getOccupiedCells(), with its own flag, so a change in one grid does not rebuild the
// other's list.
const std::vector<OccupiedCell<BubbleDown>>& MapLayer::getZoneCells() const {
    if (zoneCellsStale_) {
        listOccupied<BubbleDown>(zoneGrid_, zoneCells_);
        zoneCellsStale_ = false;
    }
    return zoneCells_;
}

// Takes the bubble off the list only; the grid cell and the bubble itself stay as they are, and an
// unlisted bubble is ignored.
void MapLayer::removePlacedBubble(Bubble* bubble) {
    auto it = std::find(placed_.begin(), placed_.end(), bubble);
    if (it != placed_.end()) placed_.erase(it);
}

// Makes a bubble for a launcher slot. Row and column -1 mean that it has no cell in the grid yet,
// which syncPictures() checks before it clears one. Returns null when no bubble can be made, so
// callers must test it.
Bubble* MapLayer::makeReadyBubble(int slot) {
    Bubble* bubble = Bubble::createReadyBubble(this);
    if (!bubble) return nullptr;
    bubble->initBody(world_, anchorB_, RowCol{-1, -1}, false, slot);
    addChild(bubble, board::kZReadyBubble);
    return bubble;
}

// The waiting bubble is put straight into slot 2 and shown at 0.8 of its size; it grows to full
// size when createReadyBubble() or a finished swap brings it to slot 1.
Bubble* MapLayer::makeNextBubble() {
    Bubble* next = makeReadyBubble(2);
    if (!next) return nullptr;
    if (next->getPicture()) next->getPicture()->setPosition(getReadyPos(2));
    next->playArmature("Add");
    if (next->getPicture()) next->getPicture()->setScale(kNextBubbleScale);
    return next;
}

void MapLayer::initReadyBubble() {
    Bubble* first = makeReadyBubble(1);
    if (!first) return;
    slot1Bubble_ = first;
    first->playRound();
    readyBubble_ = first;
    if (line_) line_->changeColor(first);

    // With a single shot left there is nothing to wait in slot 2: a next bubble there could be fired
    // after the last shot.
    GameLayer* layer = getGameLayer();
    nextBubble_ = layer && layer->getLaveBubbleNum() <= 1 ? nullptr : makeNextBubble();

    if (first->getPicture())
        first->getPicture()->runAction(eng::MoveTo::create(kReadyMoveTime, getReadyPos(1)));
    // This pause does nothing but carry the tag: exchangeReadyBubble() refuses while it runs. Its
    // 0.5 s outlast the 0.2 s slide, so the first bubble cannot be swapped while still arriving.
    eng::Action* pause = eng::DelayTime::create(kReadyPauseTime);
    pause->setTag(board::kActionTagReady);
    first->runAction(pause);
}

void MapLayer::movecallBack(eng::Node* node) {
    if (auto* bubble = node ? dynamic_cast<Bubble*>(node->getParent()) : nullptr) bubble->playRound();
}

// Ends a slide. Clearing the flag is the signal upReadyBubble() and upExchangeReadyBubble() wait
// for, and the tagged 0.2 s rest on the bubble keeps a new swap from starting at once.
void MapLayer::moveEndcallBack(eng::Node* node) {
    auto* bubble = node ? dynamic_cast<Bubble*>(node->getParent()) : nullptr;
    if (!bubble) return;
    bubble->setIsReadyMove(false);
    eng::Action* rest = eng::DelayTime::create(kArrivalRest);
    rest->setTag(board::kActionTagReady);
    bubble->runAction(rest);
}

// Only drops the pointers; the bubbles are not removed here.
void MapLayer::forgetReadyBubbles() {
    readyBubble_ = nullptr;
    nextBubble_ = nullptr;
    slot1Bubble_ = nullptr;
    slot2Bubble_ = nullptr;
}

// The body is moved first so that it already stands at the point where the joint is made.
void MapLayer::joinAtSlot(Bubble* bubble, int slot) {
    const eng::Vec2 p = getReadyPos(slot);
    if (b2Body* body = bubble->GetBody())
        body->SetTransform(b2Vec2(p.x * board::kMetresPerPixel, p.y * board::kMetresPerPixel), 0.f);
    bubble->addJoint(p);
}

void MapLayer::createReadyBubble() {
    if (readyLock_) return;
    if (!nextBubble_ || reloadPending_) {
        // Nothing is left to shoot.
        slot1Bubble_ = nullptr;
        readyBubble_ = nullptr;
        return;
    }
    readyLock_ = true;
    reloadPending_ = true;
    Bubble* next = nextBubble_;
    slot1Bubble_ = next;
    readyBubble_ = next;
    // The body has to be free of its slot 2 joint before it can follow the picture.
    next->removeJoint();
    if (eng::Node* picture = next->getPicture()) {
        eng::Action* move =
            eng::Sequence::create(eng::MoveTo::create(kReadyMoveTime, getReadyPos(1)),
                                  eng::CallFunc::create([this, picture] { movecallBack(picture); }),
                                  eng::ScaleTo::create(kReloadScaleTime, 1.f),
                                  eng::CallFunc::create([this, picture] { moveEndcallBack(picture); }));
        // The tag makes syncPictures() leave this picture alone; otherwise each frame would put it
        // back on its body and undo the slide.
        move->setTag(board::kActionTagReady);
        picture->runAction(move);
        next->setIsReadyMove(true);
    }
    if (line_) line_->changeColor(next);
    nextBubble_ = nullptr;
    reloadMoving_ = true;
}

// Second half of a reload, polled each frame. While the bubble slides, its body is carried along
// with the picture. Once the slide is over the kind is checked, the bubble is joined at slot 1, a
// new one is made for slot 2 and readyLock_ is released.
void MapLayer::upReadyBubble(float) {
    if (!reloadMoving_ || !slot1Bubble_) return;
    Bubble* arrived = slot1Bubble_;
    if (arrived->getIsReadyMove()) {
        if (b2Body* body = arrived->GetBody(); body && arrived->getPicture()) {
            const eng::Vec2 p = arrived->getPicture()->getPosition();
            body->SetTransform(b2Vec2(p.x * board::kMetresPerPixel, p.y * board::kMetresPerPixel),
                               body->GetAngle());
        }
        return;
    }
    reloadPending_ = false;
    reloadMoving_ = false;

    // A kind that has left the lowest rows on the way up is drawn again.
    bool stillThere = false;
    for (const ObjChance& c : Bubble::readyCandidates(this))
        if (c.Key == arrived->getBubbleData().key) stillThere = true;
    if (!stillThere) {
        arrived->removeBubble2();
        Bubble* fresh = makeReadyBubble(1);
        slot1Bubble_ = fresh;
        readyBubble_ = fresh;
        if (fresh) {
            fresh->playRound();
            if (line_) line_->changeColor(fresh);
        }
        arrived = fresh;
    }
    if (arrived) joinAtSlot(arrived, 1);

    GameLayer* layer = getGameLayer();
    // onTouchEnded() takes the fired shot off the count before the reload starts, so 1 here means
    // the bubble now in slot 1 is the last. Slot 2 stays empty, and after that shot
    // createReadyBubble() finds nothing to load and clears slot 1.
    if (layer && layer->getLaveBubbleNum() == 1) {
        // The last shot has no next bubble.
        nextBubble_ = nullptr;
        slot2Bubble_ = nullptr;
        readyLock_ = false;
        return;
    }
    Bubble* next = makeNextBubble();
    nextBubble_ = next;
    slot2Bubble_ = next;
    readyLock_ = false;
}

// Starts a swap and leaves the rest to upExchangeReadyBubble(). It refuses during a reload,
// another swap or the rest after an arrival, and when a bubble is missing.
void MapLayer::exchangeReadyBubble() {
    if (readyLock_ || !nextBubble_ || !readyBubble_ || !slot1Bubble_ || reloadPending_ ||
        slot1Bubble_->getActionByTag(board::kActionTagReady) || !bridge::isShot(nextBubble_))
        return;
    auto moveTo = [this](Bubble* bubble, int slot) {
        eng::Node* picture = bubble->getPicture();
        if (picture) {
            eng::Action* move =
                eng::Sequence::create(eng::MoveTo::create(kReadyMoveTime, getReadyPos(slot)),
                                      eng::CallFunc::create([this, picture] { moveEndcallBack(picture); }));
            move->setTag(board::kActionTagReady);
            picture->runAction(move);
        }
        // Without a picture no callback would ever clear the flag, so the bubble counts as arrived
        // at once.
        bubble->setIsReadyMove(picture != nullptr);
        bubble->removeJoint();
    };
    moveTo(readyBubble_, 2);
    if (GameLayer* layer = getGameLayer()) layer->musicSwitchBubble();
    moveTo(nextBubble_, 1);
    // While the swap runs, slot1Bubble_ is the bubble leaving slot 1 and slot2Bubble_ the one
    // leaving slot 2. With A in slot 1 and B in slot 2 they stay A and B until both have arrived,
    // and only then trade places.
    slot1Bubble_ = readyBubble_;
    if (line_) line_->changeColor(nextBubble_);
    slot2Bubble_ = nextBubble_;
    // The two bubbles cross each other's path, so their fixtures become sensors and pass through
    // instead of colliding. The end of the swap turns this off again.
    for (Bubble* bubble : {readyBubble_, nextBubble_}) {
        bubble->setIsReadyShow(true);
        if (b2Body* body = bubble->GetBody(); body && body->GetFixtureList())
            body->GetFixtureList()->SetSensor(true);
    }
    swapping_ = true;
    readyLock_ = true;
}

// Runs each frame with two jobs. Without a swap it pins the ready pictures to their slots; during
// one it moves the bodies along with the pictures until both have arrived, then exchanges the
// roles and joins each bubble at its new slot.
void MapLayer::upExchangeReadyBubble(float) {
    if (!swapping_) {
        if (rules_ && rules_->getIsCompleted()) return;
        // During a reload slot 1 already names the sliding bubble, and slot 2 can still name the
        // same one, so pinning would cut the slide short.
        if (reloadMoving_) return;
        if (slot1Bubble_ && slot1Bubble_->getPicture())
            slot1Bubble_->getPicture()->setPosition(getReadyPos(1));
        if (slot2Bubble_ && slot2Bubble_->getPicture())
            slot2Bubble_->getPicture()->setPosition(getReadyPos(2));
        return;
    }
    if (!nextBubble_) {
        swapping_ = false;
        return;
    }
    readyLock_ = true;
    if (!bridge::isShot(slot1Bubble_) || !bridge::isShot(slot2Bubble_)) return;
    if (!slot1Bubble_->getIsReadyMove() && !slot2Bubble_->getIsReadyMove()) {
        // Both names are saved first because the four pointers are rewritten below. The former
        // ready bubble goes to slot 2 and the former next one becomes ready.
        Bubble* former1 = slot1Bubble_;
        Bubble* former2 = slot2Bubble_;
        swapping_ = false;
        for (Bubble* bubble : {former1, former2})
            if (bubble->getPicture()) bubble->getPicture()->stopAllActions();
        if (former1->getPicture()) former1->getPicture()->setPosition(getReadyPos(2));
        if (former2->getPicture()) former2->getPicture()->setPosition(getReadyPos(1));
        joinAtSlot(former1, 2);
        joinAtSlot(former2, 1);
        readyBubble_ = former2;
        nextBubble_ = former1;
        slot1Bubble_ = readyBubble_;
        slot2Bubble_ = nextBubble_;
        if (line_) line_->changeColor(readyBubble_);
        for (Bubble* bubble : {former1, former2}) {
            bubble->setIsCollision(false);
            if (b2Body* body = bubble->GetBody(); body && body->GetFixtureList())
                body->GetFixtureList()->SetSensor(false);
            bubble->setIsReadyShow(true);
        }
        readyLock_ = false;
        readyBubble_->playRound();
        nextBubble_->playArmature("Static");
        if (readyBubble_->getPicture()) readyBubble_->getPicture()->setScale(1.f);
        if (nextBubble_->getPicture()) nextBubble_->getPicture()->setScale(kNextBubbleScale);
        return;
    }
    // Still under way: the actions move the pictures, so the bodies are set to where the pictures
    // are.
    if (readyBubble_ && nextBubble_ && readyBubble_->GetBody() && nextBubble_->GetBody()) {
        for (Bubble* bubble : {readyBubble_, nextBubble_}) {
            eng::Node* picture = bubble->getPicture();
            if (!picture) continue;
            const eng::Vec2 p = picture->getPosition();
            bubble->GetBody()->SetTransform(
                b2Vec2(p.x * board::kMetresPerPixel, p.y * board::kMetresPerPixel),
                bubble->GetBody()->GetAngle());
            picture->setVisible(true);
        }
    }
}

// Creates the layer once; further calls do nothing, except that a failed creation is tried again.
void MapLayer::initDownLayer() {
    if (downLayer_) return;
    downLayer_ = DownLayer::create(this);
    if (downLayer_) addChild(downLayer_);
}

// Copies each body's place to its picture after a physics step, keeps the shot at speed and notes
// what has left the top. Removal waits until the walk is over, since destroying a body inside it
// would break the step to GetNext().
void MapLayer::syncPictures() {
    const float ppm = board::kPixelsPerMetre;
    bool inFlight = false;
    Bubble* fireBall = nullptr;
    Bubble* shot = nullptr;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        eng::Node* node = bridge::nodeOfBody(body);
        if (!node) continue;
        body->SetSleepingAllowed(true);
        // A picture with this action is being slid between slots and leads its body, so it must
        // not be set back here.
        if (node->getActionByTag(board::kActionTagReady)) continue;
        const b2Vec2 p = body->GetPosition();
        Bubble* bubble = Bubble::fromPicture(node);
        if (node->getTag() != board::kTagBubblePicture || !bubble) {
            node->setPosition(p.x * ppm, p.y * ppm);
            continue;
        }
        node->setVisible(true);
        // Fixed and falling bubbles live in the bubble layer, which carries the scroll.
        const float shift = bridge::isShot(bubble) ? 0.f : scrollOffset_;
        // With a scroll of 100, a fixed bubble whose body is at height 700 gets 600 inside its
        // layer, and the layer's scroll brings it back to 700. Shots are children of the board
        // itself and get no shift.
        node->setPosition(p.x * ppm, p.y * ppm - shift);
        if (bubble->getIsSleep()) body->SetAwake(false);
        // box2d angles are radians and count the other way round: a quarter turn of 1.5708 becomes
        // -90 degrees.
        if (bubble->getIsfall()) node->setRotation(-body->GetAngle() * kDegreesPerRadian);
        if (bubble->getIsMoving()) inFlight = true;
        if (bubble->getIsHuoQiu()) fireBall = bubble;
        if (bridge::isShot(bubble) && bubble->getIsMoving() && bubble->getIsShootBubble()) {
            // Bounces and joints can change the speed, so the direction is kept and the length
            // reset to kShotSpeed. A shot with no velocity has no direction and is left as it is.
            b2Vec2 v = body->GetLinearVelocity();
            if (v.Normalize() > 0.f) body->SetLinearVelocity(board::kShotSpeed * v);
            body->SetAwake(true);
            shot = bubble;
        }
        node->setVisible(completed_ || bubble->getIsReadyShow());
    }

    // On a screen 960 high a fire ball is taken away once above 925, while any other shot may go
    // on until it is above 1010.
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    if (fireBall && fireBall->getPicture() &&
        fireBall->getPicture()->getPositionY() > height - kFireBallTopMargin) {
        // The cell is emptied only if it still holds this fire ball; it may have no cell at all
        // (row -1), or the cell may belong to another bubble.
        if (fireBall->getRowIndex() != -1 &&
            getBubble(fireBall->getRowIndex(), fireBall->getColumnIndex()) == fireBall)
            setBubble(fireBall->getRowIndex(), fireBall->getColumnIndex(), nullptr);
        removePlacedBubble(fireBall);
        fireBall->removeHuoQiu();
        if (listener_) listener_->fireContacts.clear();
        // Keeps the block below from removing the same bubble a second time.
        if (shot == fireBall) shot = nullptr;
    }
    if (shot && shot->getPicture() && shot->getPicture()->getPositionY() > height + kShotTopMargin) {
        shot->removeBubble2();
    }
    shotInFlight_ = inFlight;
}

void MapLayer::stepPhysics(float dt) {
    if (!world_) return;
    world_->Step(dt, board::kVelocityIterations, board::kPositionIterations);
    syncPictures();
}

// Physics goes first so that the scroller, the rules and the aim line work with this frame's
// positions. The swap step comes before the reload step, so pinning starts in the frame after a
// reload ends.
void MapLayer::update(float dt) {
    if (!world_) return;
    stepPhysics(dt);
    if (scroller_) scroller_->update(dt);
    if (rules_) rules_->update(dt);
    if (line_) line_->upLine();
    upExchangeReadyBubble(dt);
    upReadyBubble(dt);
}

// Takes the side margin off a screen point. With a screen of 1000 and a field of 640 the margin is
// 180, and a touch at x 500 becomes 320.
eng::Vec2 MapLayer::toBoardPoint(const eng::Vec2& location) const {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->getFixedHeightMode()) return location;
    const float margin =
        eng::Director::getInstance()->getVisibleSize().width / 2.f - global->getVisibleWidth() / 2.f;
    return location - eng::Vec2(margin, 0.f);
}

// The inverse of toBoardPoint(). It sends a probe point through it to learn the margin: with 180
// the probe 100 becomes -80, and 100 - (-80) gives 180 to add. Without fixed-height mode the
// difference is 0.
eng::Vec2 MapLayer::fromBoardPoint(const eng::Vec2& point) const {
    return point + (eng::Vec2(100.f, 0.f) - toBoardPoint(eng::Vec2(100.f, 0.f)));
}

// The spot aiming and firing start from. It prefers the body, as that is what will fly.
// slot1Bubble_ must not be null; the touch handlers check this first.
eng::Vec2 MapLayer::slot1BodyPosition() const {
    if (b2Body* body = slot1Bubble_->GetBody())
        return eng::Vec2(body->GetPosition().x * board::kPixelsPerMetre,
                         body->GetPosition().y * board::kPixelsPerMetre);
    return slot1Bubble_->getPicture() ? slot1Bubble_->getPicture()->getPosition() : getReadyPos(1);
}

namespace {

// |dx| / distance in double precision; a touch on the bubble itself counts as flat (no direction).
double aimCosine(const eng::Vec2& from, const eng::Vec2& to) {
    const double dx = double(from.x) - double(to.x);
    const double dy = double(from.y) - double(to.y);
    // A finger 100 to the side and 25 up gives 100 / 103.1 = 0.970, just too flat; at 30 up it is
    // 100 / 104.4 = 0.958 and the aim counts.
    const double distance = std::sqrt(dx * dx + dy * dy);
    return distance > 0.0 ? std::fabs(dx) / distance : 1.0;
}

} // namespace

// Points the line at the finger, then hides it again if the direction is too flat or the finger is
// below the bubble.
void MapLayer::aimAt(const eng::Vec2& point) {
    if (!line_) return;
    line_->setCuePoint(point);
    line_->setDrawing(true);
    const eng::Vec2 body = slot1BodyPosition();
    if (aimCosine(body, point) > kFlatAimCosine || body.y - point.y > 0.f) line_->setDrawing(false);
}

// Only the first finger counts. While the opening scroll runs, each touch also speeds it up, and
// onTouchEnded() puts the normal step back.
bool MapLayer::onTouchBegan(eng::Touch* touch) {
    if (touch->getId() > 0) return false;
    if (scroller_ && !scroller_->getIsOpeningDone())
        scroller_->setScrollStep(scroller_->getScrollStep() * board::kTouchSpeedUp);
    // Before the board is ready, while a reload or swap runs and without a ready bubble the touch is
    // swallowed.
    if (!boardReady_ || readyLock_ || !slot1Bubble_) return true;
    if (scroller_ && scroller_->getIsScrolling() && shotInFlight_) return false;
    aimAt(toBoardPoint(touch->getLocation()));
    return true;
}

void MapLayer::onTouchMoved(eng::Touch* touch) {
    if (!boardReady_ || readyLock_ || !slot1Bubble_) return;
    const eng::Vec2 point = toBoardPoint(touch->getLocation());
    // Below this height the line is not updated and keeps its last direction, so dragging down
    // towards the launcher does not swing it about.
    if (point.y < getReadyPos(1).y + kAimMargin) return;
    aimAt(point);
}

bool MapLayer::onLauncher(const eng::Vec2& point) const {
    if (!launcher_) return false;
    const eng::Vec2 l = launcher_->getPosition();
    const eng::Size size = launcher_->getContentSize();
    return std::fabs(point.x - l.x) < size.width / 2.f && std::fabs(point.y - l.y) < size.height / 2.f;
}

// Ends the aim, then either fires or swaps. The scroll step and the line are reset before the
// early returns, so a touch that may not fire still ends the speed-up and hides the line.
void MapLayer::onTouchEnded(eng::Touch* touch) {
    if (scroller_) scroller_->setScrollStep(board::kScrollStep);
    if (line_) line_->setDrawing(false);
    if (!slot1Bubble_ || !boardReady_ || readyLock_) return;

    const eng::Vec2 point = toBoardPoint(touch->getLocation());
    const eng::Vec2 body = slot1BodyPosition();
    const float dx = body.x - point.x;
    const float dy = body.y - point.y;
    // The angle points from the finger to the bubble, so the shot's velocity uses the negated
    // cosine and sine. A finger 30 right and 40 above gives dx -30, dy -40, cosine -0.6 and sine
    // -0.8, and the shot leaves at (0.6, 0.8) times kShotSpeed.
    const float theta = ::atan2f(dy, dx);
    if (scroller_ && scroller_->getIsScrolling()) return;

    GameLayer* layer = getGameLayer();
    if (aimCosine(body, point) < kFlatAimCosine && dy < 0.f) {
        const float fireLine = getReadyPos(1).y + kFireMargin;
        eng::logDebug("mousePt.y %f getReadyPos(1).y %f", double(point.y), double(fireLine));
        if (!slot1Bubble_->getIsMoving() && point.y > fireLine && boardReady_ && !completed_ &&
            !(layer && layer->isGameWin())) {
            Bubble* shot = slot1Bubble_;
            // A ready bubble may still be sliding into the launcher: the slide must stop, or it keeps
            // pulling the picture (where the landing cell is read from) away from the flying body.
            if (shot->getPicture()) shot->getPicture()->stopAllActions();
            shot->playArmature("Static");
            // The joint ties the bubble to its slot, so it must be gone before the velocity is
            // set.
            shot->removeJoint();
            shot->playMoving();
            shot->setIsMoving(true);
            if (b2Body* b = shot->GetBody()) {
                b->SetAwake(true);
                if (b->GetType() != b2_staticBody)
                    b->SetLinearVelocity(
                        b2Vec2(-std::cos(theta) * board::kShotSpeed, -std::sin(theta) * board::kShotSpeed));
            }
            shot->setIsShootBubble(true);
            if (layer) {
                // Counted before createReadyBubble() below, because the reload reads the remaining
                // number to decide whether slot 2 gets a bubble.
                layer->reduceBubble(1);
                if (layer->getLaveBubbleNum() <= 0 && rules_) rules_->checkGameOver();
            }
            createReadyBubble();
        }
    }

    // A tap on the launcher swaps the two ready bubbles.
    Bubble* slot1 = slot1Bubble_;
    // slot1 is read again after the fire block, which may have replaced or cleared it. If that
    // block began a reload, readyLock_ is set and exchangeReadyBubble() refuses, so one release
    // cannot both fire and swap.
    if (slot1 && onLauncher(point) && !slot1->getIsHuoQiu() && !slot1->getIsZhaDan() &&
        !slot1->getIsCaiQiu() && boardReady_ && !completed_ && layer && layer->getLaveBubbleNum() > 0 &&
        layer->getGainGoalNum() < layer->getGoalNumber() && layer->getIsPlaying() && bridge::isShot(slot1))
        exchangeReadyBubble();
}
