/*
 * Builds the five jars at the bottom of the board and keeps the hairballs that stand in six
 * places. Init fixes the base height, then creates the catching bodies with their tubes, then the
 * wall bodies; the pictures go onto the board, not onto this node. A catch comes in as a jar's
 * tag, which playTubeBall turns into a sound, a puff and points. addMaoQiu and deleteMaoQiu each
 * change at most one hairball per call and draw at random among equals.
 */
#include "DownLayer.h"

#include <cstdlib>
#include <vector>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "BodyBridge.h"
#include "ContactListener.h"
#include "GameLayer.h"
#include "GlobalData.h"
#include "MaoQiu.h"
#include "MapLayer.h"
#include "armature/Armature.h"
#include "physics/ShapeLoader.h"

namespace {

// One jar, left to right: catching tag, picture and outline; wall tag, picture and outline; drawing
// orders; points.
struct Jar {
    // The tag is set on the catching picture, and jarIndex finds the jar again by it.
    int catchTag;
    const char* picture;
    const char* outline;
    int wallTag;
    const char* wallPicture;
    const char* wallOutline;
    // Grows towards the middle, so the gold jar is drawn over the purple ones and those over the
    // green ones. wallZ keeps the same order far above.
    int z;
    int wallZ;
    int points;
};

// The gold jar in the middle catches with the first catching tag, the others count on from the left;
// the wall tags run from left to right.
constexpr int kCatch = board::kTagJarCatchFirst;
constexpr int kWall = board::kTagJarWallFirst;

// The row number is the jar's place from the left. centreFor, tubes_ and jarCentres_ use the same
// index, so rows cannot be reordered on their own.
const Jar kJars[DownLayer::kJarCount] = {
    {kCatch + 1, "box2d/jar_green.png", "jar_green", kWall + 0, "box2d/jar_green_collide.png",
     "jar_green_collide", 1, 5001, 200},
    {kCatch + 2, "box2d/jar_purple.png", "jar_purple", kWall + 1, "box2d/jar_purple_collide.png",
     "jar_purple_collide", 2, 5002, 500},
    {kCatch + 0, "box2d/jar_gold.png", "jar_gold", kWall + 2, "box2d/jar_gold_collide.png",
     "jar_gold_collide", 3, 5003, 1000},
    {kCatch + 3, "box2d/jar_purple.png", "jar_purple", kWall + 3, "box2d/jar_purple_collide.png",
     "jar_purple_collide", 2, 5002, 500},
    {kCatch + 4, "box2d/jar_green.png", "jar_green", kWall + 4, "box2d/jar_green_collide.png",
     "jar_green_collide", 1, 5001, 200},
};
static_assert(kCatch + 4 == board::kTagJarCatchLast && kWall + 4 == board::kTagJarWallLast,
              "five jars, five catching tags, five wall tags");

// The jars are built from the middle outwards.
constexpr int kBuildOrder[DownLayer::kJarCount] = {2, 1, 0, 3, 4};
// One row for each kind of jar, used to measure its picture; the right-hand purple and green jars
// share the pictures of the left-hand ones.
constexpr int kGold = 2, kPurple = 1, kGreen = 0;

const char* const kTubeArmature = "tube";
const char* const kTubeMovement = "tube_emit";

// The jars stand this far above the green jar's half height.
constexpr float kBaseLift = 100.f;
// Each jar sits a little lower than the base and is pushed towards the middle.
constexpr float kGoldDrop = 20.f, kPurpleDrop = 10.f, kGreenDrop = 15.f;
constexpr float kLeftPurpleInset = 15.f, kRightPurpleInset = 10.f, kGreenInset = 30.f;

// Chance, in percent, that a hairball changes when a clearing shot finds every place taken.
constexpr int kChangeChance = 10;

// A uniform draw in [0, 1) from the game's random source.
double draw01() {
    return board::randomUnit();
}

// A pick among n: the integer part of u x n, a result of n counting as 0.
size_t pick(size_t n) {
    // With u = 0.7 and n = 3 the product 2.1 gives index 2. Callers make sure n is above 0, since
    // the result for an empty list would still be 0.
    size_t i = size_t(draw01() * double(n));
    return i >= n ? 0 : i;
}

// A percentage roll.
int roll() {
    // Cuts off the fraction, so the roll is a whole number from 0 to 99.
    return int(draw01() * 100.0);
}

float pictureWidth(const char* file) {
    return eng::Sprite::create(file)->getContentSize().width;
}

// In fixed-height mode the field is as wide as the shared state says, which can differ from the
// window, so the jars are centred on that width instead.
float fieldCentre() {
    GlobalData* global = GlobalData::sharedGlobalData();
    return global->getFixedHeightMode() ? global->getVisibleWidth() / 2.f
                                        : eng::Director::getInstance()->getVisibleSize().width / 2.f;
}

// Takes the centre in pixels and converts it to the world's metres. The picture goes in as user
// data, so that code holding a fixture can get back to the node and its tag.
b2Body* staticBodyAt(b2World* world, const eng::Vec2& centre, eng::Node* userData) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(centre.x * board::kMetresPerPixel, centre.y * board::kMetresPerPixel);
    def.userData.pointer = bridge::userDataOf(userData);
    return world->CreateBody(&def);
}

} // namespace

DownLayer* DownLayer::create(MapLayer* board) {
    auto* layer = new DownLayer;
    if (!layer->init() || !layer->Init(board)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The base height has to be set before the two build steps, because centreFor reads it. A board
// without a world still gets its pictures and tubes, but no bodies.
bool DownLayer::Init(MapLayer* board) {
    if (!board) return false;
    board_ = board;
    world_ = board->getWorld();
    baseHeight_ = eng::Sprite::create(kJars[kGreen].picture)->getContentSize().height / 2.f + kBaseLift;
    initGatherBody();
    initCollideBody();
    hairballs_.fill(nullptr);
    return true;
}

// Works outwards from the middle by half widths, then pulls each side jar inwards by its inset.
// With a centre of 360, widths of 200, 160 and 120 and a base height of 200, the left purple jar
// stands at 360 - 100 - 80 + 15 = 195, height 190, and the left green one at 360 - 100 - 160 - 60
// + 30 = 70, height 185. An unknown index gives the origin.
eng::Vec2 DownLayer::centreFor(int index, float gold, float purple, float green) const {
    const float cx = fieldCentre();
    switch (index) {
    case 0:
        return {cx - gold / 2.f - purple - green / 2.f + kGreenInset, baseHeight_ - kGreenDrop};
    case 1:
        return {cx - gold / 2.f - purple / 2.f + kLeftPurpleInset, baseHeight_ - kPurpleDrop};
    case 2:
        return {cx, baseHeight_ - kGoldDrop};
    case 3:
        return {cx + gold / 2.f + purple / 2.f - kRightPurpleInset, baseHeight_ - kPurpleDrop};
    case 4:
        return {cx + gold / 2.f + purple + green / 2.f - kGreenInset, baseHeight_ - kGreenDrop};
    default:
        return {};
    }
}

void DownLayer::initGatherBody() {
    const float gold = pictureWidth(kJars[kGold].picture);
    const float purple = pictureWidth(kJars[kPurple].picture);
    const float green = pictureWidth(kJars[kGreen].picture);
    eng::ShapeLoader& shapes = eng::ShapeLoader::getInstance();
    for (int index : kBuildOrder) {
        const Jar& jar = kJars[index];
        eng::Sprite* picture = eng::Sprite::create(jar.picture);
        picture->setTag(jar.catchTag);
        board_->addChild(picture, jar.z);

        const eng::Vec2 centre = centreFor(index, gold, purple, green);
        // Kept apart from the tube, so a catch can still place its score when the tube's animation
        // is missing.
        jarCentres_[index] = centre;
        picture->setPosition(centre);
        tubes_[index] = eng::Armature::create(kTubeArmature);
        if (eng::Armature* tube = tubes_[index]) {
            tube->setPosition(centre);
            board_->addChild(tube, jar.z);
            tube->getAnimation()->setMovementEventCallFunc(
                [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
                    TubeBallCallback(a, type, name);
                });
        }

        if (!world_) continue;
        b2Body* body = staticBodyAt(world_, centre, picture);
        shapes.addFixturesToBody(body, jar.outline);
        // The outline is laid out around its own anchor, so the picture takes the same one;
        // otherwise the drawn jar and the body would not line up.
        picture->setAnchorPoint(shapes.anchorPointForShape(jar.outline));
    }
}

// Uses the same spacing as the catching bodies but with the widths of the wall pictures. Each wall
// is a separate body with its own tag, so a touch on it can be told from a catch.
void DownLayer::initCollideBody() {
    const float gold = pictureWidth(kJars[kGold].wallPicture);
    const float purple = pictureWidth(kJars[kPurple].wallPicture);
    const float green = pictureWidth(kJars[kGreen].wallPicture);
    eng::ShapeLoader& shapes = eng::ShapeLoader::getInstance();
    for (int index : kBuildOrder) {
        const Jar& jar = kJars[index];
        eng::Sprite* picture = eng::Sprite::create(jar.wallPicture);
        picture->setTag(jar.wallTag);
        board_->addChild(picture, jar.wallZ);
        const eng::Vec2 centre = centreFor(index, gold, purple, green);
        picture->setPosition(centre);
        if (!world_) continue;
        b2Body* body = staticBodyAt(world_, centre, picture);
        shapes.addFixturesToBody(body, jar.wallOutline);
    }
}

void DownLayer::TubeBallCallback(eng::Armature*, eng::MovementEventType, const std::string&) {}

int DownLayer::jarIndex(int tag) {
    for (int i = 0; i < kJarCount; ++i)
        if (kJars[i].catchTag == tag) return i;
    return -1;
}

// With catching tags from 50001, tag 50001 is the gold jar and gives 1000, while 50002 is the left
// green one and gives 200.
int DownLayer::jarPoints(int tag) {
    const int index = jarIndex(tag);
    return index < 0 ? 0 : kJars[index].points;
}

// The sound comes before the tag is looked up, so it plays for an unknown tag too; only the puff
// and the points need a known jar.
void DownLayer::playTubeBall(int tag) {
    GameLayer* layer = board_->getGameLayer();
    if (layer) layer->musicBubbleDownToBucket();
    const int index = jarIndex(tag);
    if (index < 0) return;
    eng::Armature* tube = tubes_[index];
    // A tube still puffing from the last catch goes on; the catch scores all the same.
    if (tube && !tube->getAnimation()->isPlaying()) tube->getAnimation()->play(kTubeMovement);
    if (layer) layer->addBigScore(kJars[index].points, tube ? tube->getPosition() : jarCentres_[index]);
}

MaoQiu* DownLayer::getMaoQiu(int place) const {
    return place >= 0 && place < MaoQiu::kPlaceCount ? hairballs_[place] : nullptr;
}

void DownLayer::setMaoQiu(int place, MaoQiu* hairball) {
    if (place >= 0 && place < MaoQiu::kPlaceCount) hairballs_[place] = hairball;
}

eng::Armature* DownLayer::getTube(int index) const {
    return index >= 0 && index < kJarCount ? tubes_[index] : nullptr;
}

eng::Vec2 DownLayer::getJarCentre(int index) const {
    return index >= 0 && index < kJarCount ? jarCentres_[index] : eng::Vec2();
}

// Fills a random empty place if there is one. Only with all places taken does it turn to the
// hairballs themselves, which is why the loop below can use each slot without a null check.
void DownLayer::addMaoQiu() {
    std::vector<int> empty;
    for (int place = 0; place < MaoQiu::kPlaceCount; ++place)
        if (!hairballs_[place]) empty.push_back(place);
    if (!empty.empty()) {
        const int place = empty[pick(empty.size())];
        if (MaoQiu* hairball = MaoQiu::create(place, board_)) {
            addChild(hairball);
            hairballs_[place] = hairball;
        }
        return;
    }
    for (int level : {1, 2}) {
        std::vector<MaoQiu*> found;
        for (MaoQiu* hairball : hairballs_)
            if (hairball->getlevel() == level) found.push_back(hairball);
        if (found.empty()) continue;
        MaoQiu* chosen = found[pick(found.size())];
        const bool lucky = roll() <= kChangeChance;
        // A level 1 hairball changes on either roll, a level 2 one just on a lucky roll. The
        // return after the first level found means level 2 is not considered while a level 1
        // hairball stands, and level 3 is left as it is.
        if (level == 1) {
            if (lucky)
                chosen->changeToHong();
            else
                chosen->addLevel();
        } else if (lucky) {
            chosen->addLevel();
        }
        return;
    }
}

// Looks for level 3 first, then 2, then 1, and stops at the first level that has any. With levels
// 1, 2 and 2 standing, one of the two at level 2 goes; with no hairball nothing happens.
void DownLayer::deleteMaoQiu() {
    for (int level : {3, 2, 1}) {
        std::vector<int> found;
        for (int place = 0; place < MaoQiu::kPlaceCount; ++place)
            if (hairballs_[place] && hairballs_[place]->getlevel() == level) found.push_back(place);
        if (found.empty()) continue;
        const int place = found[pick(found.size())];
        MaoQiu* chosen = hairballs_[place];
        if (level == 3)
            if (GameLayer* layer = board_->getGameLayer()) layer->musicMaoRemove();
        // Pending touches are dropped while the hairball still stands; then it is removed and its
        // place emptied, so addMaoQiu can fill the place again.
        removeMaoQiuCheck(chosen);
        chosen->removeMaoQiu();
        hairballs_[place] = nullptr;
        return;
    }
}

void DownLayer::removeMaoQiuCheck(MaoQiu*) {
    ContactListener* listener = board_->getContactListener();
    if (!listener || listener->hairballContacts.empty()) return;
    const ContactRecord& first = listener->hairballContacts.front();
    auto tagOf = [](b2Fixture* f) {
        const eng::Node* node = bridge::nodeOfFixture(f);
        return node ? node->getTag() : eng::Node::kInvalidTag;
    };
    const int a = tagOf(first.fixtureA);
    const int b = tagOf(first.fixtureB);
    // The world may report the pair in either order, so both are tested. Only the first record is
    // looked at, but a match empties the whole list, touches of other hairballs included.
    if ((a == board::kTagHairball && b == board::kTagBubblePicture) ||
        (a == board::kTagBubblePicture && b == board::kTagHairball))
        listener->hairballContacts.clear();
}
