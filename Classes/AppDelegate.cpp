#include "AppDelegate.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "Bubble.h"
#include "DownLayer.h"
#include "GameLayer.h"
#include "GameResult.h"
#include "GameScene.h"
#include "GuidUi.h"
#include "LevelData.h"
#include "MaoQiu.h"
#include "MapLayer.h"
#include "PauseGame.h"
#include "RateLayer.h"
#include "RebornBubbles.h"
#include "RemoveLogic.h"

#include "BubbleData.h"
#include "DownData.h"
#include "Engine.h"
#include "GlobalData.h"
#include "HCSVFile.h"
#include "LevelMapData.h"
#include "MainScene.h"
#include "MobClickCpp.h"
#include "OpJni.h"
#include "SaveNotice.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UpData.h"
#include "UserData.h"

namespace {

// Resolution policies as the shared state records them.
constexpr int kPolicyFixedHeight = 3;
constexpr int kPolicyFixedWidth = 4;

// The play scene's board, or null when the running scene is not the play scene.
MapLayer* runningBoard() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto* play = scene ? dynamic_cast<GameScene*>(scene->getChildByTag(board::kTagPlayScene)) : nullptr;
    return play && play->getGameLayer() ? play->getGameLayer()->getMapLayer() : nullptr;
}

// Booster names of the script and the dump, by in-play button (bomb, fireball, rainbow) and by level
// start slot (hairballs, extra shots, double score).
constexpr const char* kButtonBoosters[GameLayer::kSkillButtons] = {"bomb", "fire", "rainbow"};
constexpr const char* kButtonWidgets[GameLayer::kSkillButtons] = {"main_skill1_pic", "main_skill2_pic",
                                                                  "main_skill3_pic"};

// What the head-up display shows, as a player reads it.
void writeHud(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w, GameLayer* layer) {
    w.Key("score");
    w.Int(layer->getScore());
    w.Key("shots");
    w.Int(layer->getLaveBubbleNum());
    w.Key("stars");
    w.Int(layer->getStarsShown());
    w.Key("progress");
    w.Int(layer->getProgressPercent());
    w.Key("goal");
    w.StartObject();
    w.Key("type");
    w.Int(layer->getGoalType());
    w.Key("key");
    w.String(layer->getGoalKey().c_str());
    w.Key("needed");
    w.Int(layer->getGoalNumber());
    w.Key("collected");
    w.Int(layer->getGainGoalNum());
    w.EndObject();
    w.Key("combo");
    w.Int(layer->getComboCount());
    w.Key("double_score");
    w.Bool(layer->getDoubleScore());
    w.Key("boosters");
    w.StartObject();
    for (int k = 0; k < GameLayer::kSkillButtons; ++k) {
        w.Key(kButtonBoosters[k]);
        w.StartObject();
        w.Key("count");
        w.Int(layer->getSkillCount(k));
        w.Key("armed");
        w.Bool(layer->getSkillInUse(k));
        w.EndObject();
    }
    // The level start dialog's boosters: owned counts of the kinds its slots show, armed when ticked.
    const SKILLSLOTS& slots = UiConfig::getInstance()->selectedskill;
    const struct {
        const char* name;
        int kind;
        bool ticked;
    } levelBoosters[] = {{"hairball", slots.first, layer->getMaoQiuTool()},
                         {"extra_shots", slots.second, layer->getAddBubbleTool()},
                         {"double_score", slots.three, layer->getDoubleScore()}};
    for (const auto& b : levelBoosters) {
        w.Key(b.name);
        w.StartObject();
        w.Key("count");
        w.Int(std::max(0, GlobalData::sharedGlobalData()->GetXXSkillNum(b.kind)));
        w.Key("armed");
        w.Bool(b.ticked);
        w.EndObject();
    }
    w.EndObject();
}

// The open screens below `node`, bottom to top (drawing order), by class name.
void writePlayScreens(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w, const eng::Node* node) {
    const char* name = nullptr;
    if (dynamic_cast<const GameLayer*>(node))
        name = "GameLayer";
    else if (dynamic_cast<const PauseGame*>(node))
        name = "PauseGame";
    else if (dynamic_cast<const GuidUi*>(node))
        name = "GuidUi";
    else if (dynamic_cast<const RebornBubbles*>(node))
        name = "RebornBubbles";
    else if (dynamic_cast<const GameResult*>(node))
        name = "GameResult";
    else if (dynamic_cast<const RateLayer*>(node))
        name = "RateLayer";
    if (name) w.String(name);
    for (const eng::Node* child : node->getChildren()) writePlayScreens(w, child);
}

// Booster names of the store, by kind.
constexpr const char* kBoosterKinds[] = {"bomb",     "fire",        "rainbow",
                                         "hairball", "extra_shots", "double_score"};

// The player store's values as the game reads them.
void writeStore(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w) {
    UserData* user = UserData::sharedUserData();
    GlobalData* global = GlobalData::sharedGlobalData();
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    w.Key("coins");
    w.Int(global->GetUserGold());
    w.Key("unlocked_level");
    w.Int(user->GetUnlockLevel());
    w.Key("levels");
    w.StartObject();
    const int levels =
        std::max({user->GetDesignLevelNum(), global->getLevelFileCount(), user->GetUnlockLevel()});
    for (int level = 1; level <= levels; ++level) {
        const int stars = user->GetLevelStarNum(level);
        const int score = user->GetLevelScore(level);
        if (stars == 0 && score == 0) continue;
        w.Key(std::to_string(level).c_str());
        w.StartObject();
        w.Key("stars");
        w.Int(stars);
        w.Key("score");
        w.Int(score);
        w.EndObject();
    }
    w.EndObject();
    w.Key("boosters");
    w.StartObject();
    for (int kind = 0; kind < int(std::size(kBoosterKinds)); ++kind) {
        w.Key(kBoosterKinds[kind]);
        w.Int(global->GetXXSkillNum(kind));
    }
    w.EndObject();
    w.Key("effects_on");
    w.Bool(user->GetIsMusicOn());
    w.Key("music_on");
    w.Bool(user->GetIsSoundOn());
    w.Key("rated");
    w.Bool(store->getBoolForKey(StoreKey::kHaveRate, false));
    w.Key("resurrections");
    w.Int(store->getIntegerForKey(StoreKey::kGameResurrection, 0));
}

// The board in the dump: fixed bubbles, scroll, lowest row, flags and the world's bodies.
void writeBoard(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w, MapLayer* board) {
    GameLayer* layer = board->getGameLayer();
    w.Key("level");
    w.Int(board->getLevel());
    if (layer) {
        w.Key("score");
        w.Int(layer->getScore());
        w.Key("ball_number");
        w.Int(layer->getLaveBubbleNum());
    }
    w.Key("bubbles");
    w.StartArray();
    for (int row = 0; row < board::kRows; ++row) {
        for (int col = 0; col < board::kCols; ++col) {
            const Bubble* bubble = board->getBubble(row, col);
            if (!bubble) continue;
            w.StartObject();
            w.Key("row");
            w.Int(row);
            w.Key("col");
            w.Int(col);
            w.Key("key");
            w.String(bubble->getBubbleData().key.c_str());
            w.EndObject();
        }
    }
    w.EndArray();
    const MoveLayer* scroller = board->getMoveLayer();
    w.Key("scroll_offset");
    w.Double(board->getScrollOffset());
    w.Key("lowest_row");
    w.Int(scroller ? scroller->getLowestRow() : 0);
    w.Key("flags");
    w.StartObject();
    w.Key("board_ready");
    w.Bool(board->getIsBoardReady());
    w.Key("completed");
    w.Bool(board->getIsCompleted());
    w.Key("shot_in_flight");
    w.Bool(board->getIsShotInFlight());
    w.Key("ready_lock");
    w.Bool(board->getIsReadyLock());
    w.Key("reload_moving");
    w.Bool(board->getIsReloadMoving());
    w.Key("reload_pending");
    w.Bool(board->getIsReloadPending());
    w.Key("swapping");
    w.Bool(board->getIsSwapping());
    w.Key("opening_done");
    w.Bool(scroller && scroller->getIsOpeningDone());
    w.Key("scrolling");
    w.Bool(scroller && scroller->getIsScrolling());
    w.EndObject();
    w.Key("ready_kind");
    w.String(board->getReadyBubble() ? board->getReadyBubble()->getBubbleData().key.c_str() : "");
    // A booster shot loaded into slot 1 keeps its kind's key; its mark says what it has become.
    const Bubble* slot1 = board->getSlot1Bubble();
    w.Key("ready_booster");
    w.String(!slot1                 ? ""
             : slot1->getIsZhaDan() ? "bomb"
             : slot1->getIsHuoQiu() ? "fire"
             : slot1->getIsCaiQiu() ? "rainbow"
                                    : "");
    w.Key("next_kind");
    w.String(board->getNextBubble() ? board->getNextBubble()->getBubbleData().key.c_str() : "");
    w.Key("bodies");
    w.Int(board->getBodyCount());

    const RemoveLogic* rules = board->getRemoveLogic();
    w.Key("combo_count");
    w.Int(rules ? rules->getComboCount() : 0);
    const std::pair<float, float> landing = board->getLandingCell();
    w.Key("landing_cell");
    w.StartArray();
    w.Int(int(landing.first));
    w.Int(int(landing.second));
    w.EndArray();
    // Shots and thrown leftovers in flight, and bubbles falling towards the jars, at their world positions.
    std::vector<const Bubble*> flying;
    std::vector<const Bubble*> falling;
    if (b2World* world = board->getWorld()) {
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            const Bubble* bubble =
                Bubble::fromPicture(reinterpret_cast<eng::Node*>(body->GetUserData().pointer));
            if (bubble && bubble->getIsfall())
                falling.push_back(bubble);
            else if (bubble && bubble->getIsMoving())
                flying.push_back(bubble);
        }
    }
    auto writeMoving = [&w](const char* key, const std::vector<const Bubble*>& list) {
        w.Key(key);
        w.StartArray();
        for (const Bubble* bubble : list) {
            const b2Vec2 p = bubble->GetBody()->GetPosition();
            w.StartObject();
            w.Key("key");
            w.String(bubble->getBubbleData().key.c_str());
            w.Key("x");
            w.Double(p.x * board::kPixelsPerMetre);
            w.Key("y");
            w.Double(p.y * board::kPixelsPerMetre);
            w.EndObject();
        }
        w.EndArray();
    };
    writeMoving("flying", flying);
    writeMoving("falling", falling);
    w.Key("hairballs");
    w.StartArray();
    const DownLayer* down = board->getDownLayer();
    for (int place = 0; place < MaoQiu::kPlaceCount; ++place) {
        const MaoQiu* hairball = down ? down->getMaoQiu(place) : nullptr;
        if (hairball)
            w.Int(hairball->getlevel());
        else
            w.Null();
    }
    w.EndArray();
}

// True while a node of `parent` pops, waits for its pop or falls.
bool anyPopOrFall(eng::Node* parent) {
    for (eng::Node* child : parent->getChildren()) {
        if (child->getTag() == board::kTagPopping) return true;
        auto* bubble = dynamic_cast<Bubble*>(child);
        if (bubble && (bubble->getIsWaitRemove() || bubble->getIsfall())) return true;
    }
    return false;
}

// True when nothing on the board is under way: no shot, pop, fall or scroll (the springs' sway aside).
bool boardSettled(MapLayer* board) {
    if (!board->getIsBoardReady() || board->getIsShotInFlight() || board->IsMoving()) return false;
    if (const MoveLayer* scroller = board->getMoveLayer())
        if (scroller->getIsScrolling() || scroller->getIsRising() || scroller->getIsLowering()) return false;
    // Popping shots belong to the board itself, fixed and falling bubbles to the bubble layer.
    return !anyPopOrFall(board->getBubbleLayer()) && !anyPopOrFall(board);
}

// True when a release would fire now: the ready bubble waits still in slot 1 with nothing under way;
// once the level's outcome is decided nothing will fire any more, and a settled board is idle too.
bool boardIdle(MapLayer* board) {
    if (!boardSettled(board)) return false;
    GameLayer* layer = board->getGameLayer();
    // The outcome is decided (a panel waits for the player) until a continue lets the level go on.
    if (layer && !layer->getIsPlaying()) return true;
    if (board->getIsCompleted() || (layer && (layer->isGameWin() || layer->getLaveBubbleNum() <= 0)))
        return false;
    if (board->getIsReadyLock() || board->getIsReloadPending() || board->getIsReloadMoving() ||
        board->getIsSwapping())
        return false;
    const Bubble* ready = board->getSlot1Bubble();
    if (!ready || ready->getIsMoving() || ready->getIsReadyMove()) return false;
    return !ready->getPicture() || ready->getPicture()->getNumberOfRunningActions() == 0;
}

// The analytics library's per-frame hook lives for the whole process.
umeng::MobClickCppDelegate* gAnalyticsHook = nullptr;

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    SaveNotice::uninstall();
    // Singletons end in this order; each is created again on first use if anything still asks.
    LevelData::destroyInstance();
    eng::ShapeLoader::destroyInstance();
    UpData::destroyInstance();
    SoundControl::destroyInstance();
    UserData::destroyInstance();
    GlobalData::destroyInstance();
    DownData::destroyInstance();
    BubbleData::destroyInstance();
    HCSVFile::destroyInstance();
    LevelMapData::destroyInstance();
    UiConfig::destroyInstance();
    if (gAnalyticsHook) {
        gAnalyticsHook->release();
        gAnalyticsHook = nullptr;
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The player hears when progress cannot be saved, from the first-run seeding on.
    SaveNotice::install();

    // 1. Analytics: the per-frame hook first, then the start call.
    if (!gAnalyticsHook) {
        gAnalyticsHook = new umeng::MobClickCppDelegate();
        gAnalyticsHook->install();
    }
    umeng::MobClickCpp::doNotCallItFromYourCode(umeng::analyticsAppKey(), "google");

    // 2. The frame loop: no frame-rate display, sixty frames a second.
    eng::Director* director = eng::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    // 3. The frame width, read before any design resolution is set; the first access creates the
    // shared state (configuration, level map data, first-run seeding).
    const eng::Size frame = director->getVisibleSize();
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setVisibleWidth(frame.width);

    // 4. Taller than 1.6 keeps the width; otherwise keep the height and dim the side margins. The design
    // screen is the one the program announced to the engine.
    const eng::Size design = eng::getAppInfo().designSize;
    if (double(frame.height) / double(frame.width) > kFixedWidthRatio) {
        director->setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::FixedWidth);
        global->setResolutionPolicy(kPolicyFixedWidth);
    } else {
        director->setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::FixedHeight);
        global->setVisibleWidth(design.width);
        global->setFixedHeightMode(true);
        global->setResolutionPolicy(kPolicyFixedHeight);
    }

    // 5. First run: both volume settings at one half, once.
    if (eng::KeyValueStore* store = eng::KeyValueStore::getInstance()) {
        if (!store->getBoolForKey("FIRST_TIME_VALUE", false)) {
            store->setFloatForKey("SOUND_VOLUME_PERCENT", 50.0f);
            store->setFloatForKey("MUSIC_VOLUME_PERCENT", 50.0f);
            store->setBoolForKey("FIRST_TIME_VALUE", true);
            store->flush();
        }
    }

    // 6. Wake the host; 7. the launch counts as level "01" started and finished.
    OpJni::toaWakenCoin();
    umeng::MobClickCpp::startLevel("01");
    umeng::MobClickCpp::finishLevel("01");

    // 8. The menu scene.
    director->runWithScene(MainScene::scene(0));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    umeng::MobClickCpp::applicationDidEnterBackground();
    eng::Director::getInstance()->stopAnimation();
    SoundControl::sharedSoundControl()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    umeng::MobClickCpp::applicationWillEnterForeground();
    eng::Director::getInstance()->startAnimation();
    SoundControl::sharedSoundControl()->resumeBackgroundMusic();
}

void AppDelegate::writeState(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    w.Key("scene");
    if (!scene) {
        w.Null();
    } else if (scene->getChildByTag(MainScene::kLayerTag)) {
        w.String("menu");
    } else if (runningBoard()) {
        w.String("play");
    } else {
        w.String("other");
    }
    w.Key("screens");
    w.StartArray();
    if (scene) {
        if (auto* menu = dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kLayerTag)))
            menu->writeScreens(w);
        else
            writePlayScreens(w, scene);
    }
    w.EndArray();
    const eng::Size visible = director->getVisibleSize();
    w.Key("visible_size");
    w.StartArray();
    w.Double(visible.width);
    w.Double(visible.height);
    w.EndArray();
    GlobalData* global = GlobalData::sharedGlobalData();
    w.Key("resolution_policy");
    w.Int(global->getResolutionPolicy());
    w.Key("visible_width");
    w.Double(global->getVisibleWidth());
    w.Key("fixed_height_mode");
    w.Bool(global->getFixedHeightMode());
    if (MapLayer* board = runningBoard()) {
        w.Key("board");
        w.StartObject();
        writeBoard(w, board);
        w.EndObject();
        if (GameLayer* layer = board->getGameLayer()) {
            w.Key("hud");
            w.StartObject();
            writeHud(w, layer);
            w.EndObject();
        }
    }
    w.Key("store");
    w.StartObject();
    writeStore(w);
    w.EndObject();
}

bool AppDelegate::isIdle() {
    eng::Director* director = eng::Director::getInstance();
    if (director->hasPendingScene()) return false;
    eng::Scene* scene = director->getRunningScene();
    if (!scene) return true;
    if (auto* menu = dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kLayerTag)))
        return menu->isLoaded();
    if (MapLayer* board = runningBoard()) return boardIdle(board);
    return true;
}

bool AppDelegate::useBooster(const std::string& name) {
    MapLayer* board = runningBoard();
    GameLayer* layer = board ? board->getGameLayer() : nullptr;
    if (!layer || !layer->getUiLayer()) return false;
    for (int k = 0; k < GameLayer::kSkillButtons; ++k) {
        if (name != kButtonBoosters[k]) continue;
        eng::Widget* button = layer->getUiLayer()->getWidgetByName(kButtonWidgets[k]);
        if (!button) return false;
        // A press as a finger makes it: the button itself decides whether the board takes it now.
        const eng::Size size = button->getContentSize();
        const eng::Vec2 centre = button->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(0, centre);
        touches->touchEnded(0, centre);
        return layer->getSkillInUse(k);
    }
    return false;
}
