/*
 * Writes the running game as JSON members into an object that the caller has already opened and
 * must close. writeState names the scene, lists its open screens by walking the node tree, adds
 * the view settings, then the board and head-up display when a board is running, and the player
 * store in every case. The helpers share the one writer, so each key must be followed at once by
 * its value and each started object or array must be ended before the next member. Absent things
 * show up in three ways: a missing member, a null or an empty string, depending on the field.
 */
#include "StateDump.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "BodyBridge.h"
#include "Bubble.h"
#include "CoinsLayer.h"
#include "DownLayer.h"
#include "Engine.h"
#include "GameLayer.h"
#include "GameResult.h"
#include "GlobalData.h"
#include "GuidUi.h"
#include "ItemLayer.h"
#include "LevelSelected.h"
#include "LoadLevelLayer.h"
#include "MainScene.h"
#include "MaoQiu.h"
#include "MapLayer.h"
#include "MoveLayer.h"
#include "PauseGame.h"
#include "PlayState.h"
#include "RateLayer.h"
#include "RebornBubbles.h"
#include "RemoveLogic.h"
#include "ScrollLevelLayer.h"
#include "ShopGame.h"
#include "UiConfig.h"
#include "UserData.h"
#include "VideoOfferLayer.h"
#include "Welcome.h"
#include "giftLayer.h"

namespace app {

namespace {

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
    // The index k ties a name in kButtonBoosters to the count and armed state of the same button,
    // so both must keep one order.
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
    // These three go into the same "boosters" object as the buttons above, so their names must
    // differ from those in kButtonBoosters. The kind comes from the configured slot while the name
    // is fixed here, so a slot set to another kind changes the count under an unchanged name.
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
        // A negative count is written as 0 here, while writeStore writes the stored number as it
        // is; the two can differ for the same kind.
        w.Int(std::max(0, GlobalData::sharedGlobalData()->GetXXSkillNum(b.kind)));
        w.Key("armed");
        w.Bool(b.ticked);
        w.EndObject();
    }
    w.EndObject();
}

// The open screens below `node`, bottom to top (drawing order), by class name.
void writeScreensBelow(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w, const eng::Node* node) {
    // Stays null for a node that is no known screen: such a node adds nothing, but its children
    // are still searched. A new screen class needs its own branch in the chain below to appear in
    // the dump.
    const char* name = nullptr;
    if (auto* menu = dynamic_cast<const MainScene*>(node)) {
        // The menu scene itself is not listed as a screen; it adds "loading" directly, and only
        // while its background child is there.
        if (menu->getChildByTag(MainScene::kBackgroundTag)) w.String("loading");
    } else if (dynamic_cast<const Welcome*>(node))
        name = "Welcome";
    else if (dynamic_cast<const ScrollLevelLayer*>(node))
        name = "ScrollLevelLayer";
    else if (dynamic_cast<const LevelSelected*>(node))
        name = "LevelSelected";
    else if (dynamic_cast<const ItemLayer*>(node))
        name = "ItemLayer";
    else if (dynamic_cast<const ShopGame*>(node))
        name = "ShopGame";
    else if (dynamic_cast<const VideoOfferLayer*>(node))
        name = "VideoOfferLayer";
    else if (dynamic_cast<const giftLayer*>(node))
        name = "giftLayer";
    else if (dynamic_cast<const CoinsLayer*>(node))
        name = "CoinsLayer";
    else if (dynamic_cast<const LoadLevelLayer*>(node))
        name = "LoadLevelLayer";
    else if (dynamic_cast<const GameLayer*>(node))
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
    // A parent's name is written before those of its children, so a screen opened inside another
    // follows it in the array. Visibility is not tested, so a hidden screen that is still in the
    // tree is listed too.
    for (const eng::Node* child : node->getChildren()) writeScreensBelow(w, child);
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
    // The largest of the three bounds is used so that results beyond one of them are not lost:
    // with 100 designed levels, 30 level files and level 120 unlocked, the loop runs to 120.
    const int levels =
        std::max({user->GetDesignLevelNum(), global->getLevelFileCount(), user->GetUnlockLevel()});
    for (int level = 1; level <= levels; ++level) {
        const int stars = user->GetLevelStarNum(level);
        const int score = user->GetLevelScore(level);
        // Levels with neither stars nor score are left out, so a reader must take a missing level
        // as zero for both.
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
    // The position in kBoosterKinds is the kind number passed to GetXXSkillNum, so reordering the
    // names would put counts under the wrong booster.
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
    // The second argument is the answer for a key not yet stored, so a new player reads as not
    // rated, with 0 resurrections below.
    w.Bool(store->getBoolForKey(StoreKey::kHaveRate, false));
    w.Key("resurrections");
    w.Int(store->getIntegerForKey(StoreKey::kGameResurrection, 0));
}

// The board in the dump: fixed bubbles, scroll, lowest row, flags and the world's bodies.
void writeBoard(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w, MapLayer* board) {
    GameLayer* layer = board->getGameLayer();
    w.Key("level");
    w.Int(board->getLevel());
    // Without a game layer the score and ball_number members are missing rather than zero.
    if (layer) {
        w.Key("score");
        w.Int(layer->getScore());
        w.Key("ball_number");
        w.Int(layer->getLaveBubbleNum());
    }
    w.Key("bubbles");
    w.StartArray();
    for (int row = 0; row < board::kRows; ++row) {
        // The width is asked for each row because rows do not all have the same number of cells.
        for (int col = 0; col < RowWidth(row); ++col) {
            const Bubble* bubble = board->getBubble(row, col);
            // Empty cells are not written; a row and col pair that is absent from the array means
            // no fixed bubble there.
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
    // A missing scroller gives 0, which a reader cannot tell from row 0; the opening_done and
    // scrolling flags below fall back to false in the same way.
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
    // An empty string means that no bubble is ready; next_kind below follows the same rule.
    w.String(board->getReadyBubble() ? board->getReadyBubble()->getBubbleData().key.c_str() : "");
    // A booster shot loaded into slot 1 keeps its kind's key; its mark says what it has become.
    const Bubble* slot1 = board->getSlot1Bubble();
    w.Key("ready_booster");
    // The marks are tested in this order, so a bubble with more than one is reported by the first:
    // bomb, then fire, then rainbow. An empty slot and an ordinary bubble both give an empty
    // string.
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
    const RowCol landing = LandingCellOf(board->getLandingCell());
    w.Key("landing_cell");
    w.StartArray();
    w.Int(landing.row);
    w.Int(landing.col);
    w.EndArray();
    // Shots and thrown leftovers in flight, and bubbles falling towards the jars, at their world positions.
    std::vector<const Bubble*> flying;
    // The walk over the bodies meets both sorts mixed, but JSON arrays must be written one after
    // the other, so the bubbles are first sorted into two lists. The pointers are borrowed and
    // used only within this call.
    std::vector<const Bubble*> falling;
    bridge::forEachBubbleBody(board->getWorld(), [&](b2Body*, const Bubble* bubble) {
        // Falling is tested first, so a bubble that is also marked as moving is listed under
        // "falling" alone. One with neither mark, such as a bubble at rest on the board, is in
        // neither list.
        if (bubble->getIsfall())
            falling.push_back(bubble);
        else if (bubble->getIsMoving())
            flying.push_back(bubble);
    });
    auto writeMoving = [&w](const char* key, const std::vector<const Bubble*>& list) {
        w.Key(key);
        w.StartArray();
        for (const Bubble* bubble : list) {
            // The lists were filled from the world's bodies, so the body is used without a null
            // test. Box2D holds positions in metres; the factor turns them into pixels.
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
        // Each place gets an entry, with null for an empty one, so the array index is the place: a
        // lone hairball in place 2 comes after two nulls. Without a down layer all entries are
        // null.
        const MaoQiu* hairball = down ? down->getMaoQiu(place) : nullptr;
        if (hairball)
            w.Int(hairball->getlevel());
        else
            w.Null();
    }
    w.EndArray();
}

} // namespace

void writeState(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    w.Key("scene");
    // The menu is recognised by its tagged child before a running board is looked for, so "menu"
    // wins if both are present. No running scene gives null, and the "screens" array then stays
    // empty.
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
    if (scene) writeScreensBelow(w, scene);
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
    // This depends on the running board alone, not on the scene name written above. Outside play
    // both "board" and "hud" are missing, and "hud" is also missing when the board has no game
    // layer.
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

} // namespace app
