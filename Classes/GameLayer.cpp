/*
 * Runs the play layer of one level: HUD, score, shots, goal and ending, while touches go on to the
 * board it creates. Each update steps the board first, then rewrites the widgets whose values
 * changed. The goal passes through three counters: sign_gain_goal for removed bubbles that count,
 * _gain_goalnum for pieces launched and gain_goalnum for the number shown. When the last one
 * reaches goalNumber_, the remove logic starts the completion; gameOver later chooses the result,
 * rate or continue panel. Notifications from the panels lead to a replay, the next level or the
 * map.
 */
#include "GameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "BodyBridge.h"
#include "Bubble.h"
#include "BubbleData.h"
#include "BubbleDown.h"
#include "DownData.h"
#include "DownLayer.h"
#include "GameResult.h"
#include "GameScene.h"
#include "GlobalData.h"
#include "GuidUi.h"
#include "ItemLayer.h"
#include "LevelData.h"
#include "LoadLevelLayer.h"
#include "MainScene.h"
#include "MapLayer.h"
#include "OpJni.h"
#include "PauseGame.h"
#include "RateLayer.h"
#include "RebornBubbles.h"
#include "RemoveLogic.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UserData.h"

namespace {

// Goal types of a level.
constexpr int kGoalZoneObjects = 0;
constexpr int kGoalBubbleKind = 1;
constexpr int kGoalGems = 2;
// A combo of exactly this count plays its own effect.
constexpr int kFiveCombo = 5;
// Extra shots of the extra-shots booster.
constexpr int kExtraShots = 5;

// Drawing orders on the play layer.
constexpr int kZHud = 11;
constexpr int kZPurchaseDialog = 20;
constexpr int kZScoreLabel = 33;
constexpr int kZGoalPiece = 33;
constexpr int kZComboPop = 50000;
constexpr int kZPause = 21;
constexpr int kZTutorial = 100;
// The HUD is asked for touches before the play scene, which hands every other touch to the board.
constexpr int kHudTouchPriority = -1;
// The continue: three more shots, for 10 coins unless free; a watched video grants it 1 s later.
constexpr int kContinuePrice = RebornBubbles::kContinuePrice;
constexpr float kLateResurrectionDelay = 1.f;
// The rate prompt follows a win above this level unless the store holds its own threshold.
constexpr int kRateLevelDefault = 5;
// A continue can be swapped for the rate prompt from this level on, 1 time in 10 with a video ready.
constexpr int kRateFromLevel = 4;
constexpr int kContinueChance = 90;
// Levels above this one pass the gift box (on the level map) on their way in.
constexpr int kGiftFromLevel = 5;

// Widget tags.
constexpr int kTagPauseButton = 2061;
constexpr int kTagFirstBuyButton = 2062;
constexpr int kTagFirstSkillPic = 2067;

// The star animation and its movements.
constexpr const char* kStarFile = "UI/GoalPic/GoalStar/GoalStar.ExportJson";
constexpr const char* kStarArmature = "GoalStar";
constexpr const char* kStarAdd = "goalStar_add";
constexpr const char* kStarFly = "goalStar_fly";
constexpr const char* kStarGet = "goalStar_get";
constexpr const char* kStarToFly = "to_fly";
// The pause before a star flies, seconds; its curve's side and drop, design units.
constexpr float kStarPause = 1.f;
constexpr float kStarSide = 300.f;
constexpr float kStarDrop = 400.f;

// Goal pieces: the first control point's drop, the second's, extra flight time, and the collect delay.
constexpr float kPieceLift = 100.f;
constexpr float kPieceDrop = 400.f;
constexpr float kPieceExtraTime = 0.6f;
constexpr float kCollectCheckDelay = 0.1f;
constexpr const char* kPieceEnd = "end";

// Score labels: the pop of the label (scale and time), then the share of the display time spent rising.
constexpr float kLabelPopScale = 1.5f;
constexpr float kLabelPopTime = 0.1f;
constexpr float kLabelRiseShare = 0.7f;
constexpr float kLabelFadeShare = 0.3f;

// Press feedback.
constexpr float kPressScale = 0.8f;
constexpr float kPressTime = 0.03f;

// Progress bar: each star's third of the bar.
constexpr double kStarThird = 0.33;

// Names of the widgets.
constexpr const char* kStarSlotNames[3] = {"main_star1_1", "main_star2_1", "main_star3_1"};
constexpr const char* kStarLitNames[3] = {"main_star1_2", "main_star2_2", "main_star3_2"};
constexpr const char* kSkillPicNames[3] = {"main_skill1_pic", "main_skill2_pic", "main_skill3_pic"};
constexpr const char* kSkillBadgeNames[3] = {"main_skill1num_pic", "main_skill2num_pic",
                                             "main_skill3num_pic"};
constexpr const char* kSkillNumNames[3] = {"main_skill1_num", "main_skill2_num", "main_skill3_num"};
constexpr const char* kSkillBuyNames[3] = {"main_skill1_bt", "main_skill2_bt", "main_skill3_bt"};

// The style record for `points`: the first whose bound is at least the points, else the last; null
// for an empty list.
template <class Style> const SCOREPARAM* pickStyle(const std::vector<Style>& styles, int points) {
    // The list has to be in ascending order of socre. With bounds 50, 100 and 200, 60 points take
    // the second style and 500 points the last. The pointer refers into the configuration's list,
    // so it is good only while that list stays unchanged.
    for (const Style& s : styles)
        if (s.socre >= points) return &s;
    return styles.empty() ? nullptr : &styles.back();
}

float distance(const eng::Vec2& a, const eng::Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

GameLayer* GameLayer::create(int level, GameScene* scene, b2World* world) {
    auto* layer = new GameLayer;
    if (!layer->init(level, scene, world)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Covers a layer that never entered a scene, for which onExit does not run. The observers capture
// this layer, so one left behind would be called on a deleted object.
GameLayer::~GameLayer() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

bool GameLayer::init(int level, GameScene* scene, b2World* world) {
    if (!eng::Layer::init()) return false;
    GlobalData* global = GlobalData::sharedGlobalData();
    // The ticks of the level start dialog are taken once: they belong to this level only.
    global->getSlectedUiSkill(&maoQiuTool_, &addBubbleTool_, &doubleScore_);
    global->setfreeFuhuo(false);
    eng::logDebug("tttttt.....%d world %d", level, world ? 1 : 0);
    level_ = level;
    scene_ = scene;
    world_ = world;
    // The board has to exist before initUi, which places the shot counter on it.
    board_ = MapLayer::create(level, scene, world);
    if (!board_) return false;
    addChild(board_);
    setTag(board::kTagPlayLayer);
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    // Counts the continues offered in this level; setAddBubblePannelVisible reads it, so each new
    // play layer starts with one continue available.
    store->setIntegerForKey(StoreKey::kGameResurrection, 0);
    store->flush();

    initUi();
    refreshShow();
    return true;
}

// ----- the display -----

eng::Widget* GameLayer::widget(const char* name, bool required) {
    // Without a layout this answers null and logs nothing, so the missing file does not bring a
    // warning for each widget. Callers have to take null as a normal answer.
    eng::Widget* found = uiLayer_ ? uiLayer_->getWidgetByName(name) : nullptr;
    if (!found && required && uiLayer_)
        eng::logWarning("layout \"%s\" has no widget \"%s\"", kLayoutFile, name);
    return found;
}

// Looks up the widgets first, because getUiParam and the closing refresh write into them. Missing
// ones stay null, and the display code skips them, so the level can be played with an incomplete
// layout.
void GameLayer::initUi() {
    uiLayer_ = eng::UILayer::create();
    if (scene_ && !scene_->getAdsShown()) OpJni::hideBanner();
    eng::Widget* root = eng::LayoutReader::getInstance().widgetFromJsonFile(kLayoutFile);
    if (root) {
        uiLayer_->addWidget(root);
        uiLayer_->setTouchPriority(kHudTouchPriority);
        addChild(uiLayer_, kZHud);
    } else {
        // From here on a null uiLayer_ means that there is no HUD.
        uiLayer_ = nullptr;
    }

    scoreLabel_ = dynamic_cast<eng::AtlasLabel*>(widget("main_score"));
    progressBar_ = dynamic_cast<eng::ProgressBar*>(widget("main_progress_bar"));
    goalPanel_ = widget("main_goal");
    goalPic_ = dynamic_cast<eng::ImageView*>(widget("main_goal_pic"));
    goalCounter_ = dynamic_cast<eng::AtlasLabel*>(widget("AtlasLabel_num"));
    auto onSkill = [this](eng::Ref* sender, eng::TouchEventType type) { mainUseSkillCallback(sender, type); };
    auto onButton = [this](eng::Ref* sender, eng::TouchEventType type) { mainBtCallback(sender, type); };
    for (int k = 0; k < kSkillButtons; ++k) {
        skillPics_[k] = dynamic_cast<eng::ImageView*>(widget(kSkillPicNames[k]));
        skillBadges_[k] = widget(kSkillBadgeNames[k]);
        skillNumbers_[k] = dynamic_cast<eng::AtlasLabel*>(widget(kSkillNumNames[k]));
        skillBuyButtons_[k] = dynamic_cast<eng::Button*>(widget(kSkillBuyNames[k]));
        if (skillPics_[k]) {
            // The callbacks get the button number back by subtracting the first tag, so the tags
            // of one row have to stay consecutive.
            skillPics_[k]->setTag(kTagFirstSkillPic + k);
            skillPics_[k]->setTouchEnabled(true);
            skillPics_[k]->addTouchEventListener(onSkill);
        }
        if (skillBuyButtons_[k]) {
            skillBuyButtons_[k]->setTag(kTagFirstBuyButton + k);
            skillBuyButtons_[k]->addTouchEventListener(onButton);
        }
    }
    if (eng::Widget* pause = widget("main_pause_bt")) {
        pause->setTag(kTagPauseButton);
        pause->addTouchEventListener(onButton);
    }

    // Three stars wait hidden in their slots until the score calls them.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarFile);
    for (int k = 0; k < 3; ++k) {
        starSlots_[k] = widget(kStarSlotNames[k]);
        if (eng::Widget* lit = widget(kStarLitNames[k])) lit->setVisible(false);
        eng::Armature* star = eng::Armature::create(kStarArmature);
        // Without its slot or its animation a star has no picture, but it still counts as shown
        // once the score is reached.
        if (!star || !starSlots_[k]) continue;
        star->setPosition(getStarPosition(k));
        star->setVisible(false);
        starSlots_[k]->addChild(star);
        starArms_[k] = star;
    }

    UiConfig* config = UiConfig::getInstance();
    const LAVEBUBBLEPARAM& lave = config->lavebubbleparam;
    // Without an atlas in the configuration (its loader has said so) the board simply shows no count.
    if (lave.width > 0 && lave.height > 0)
        laveLabel_ = eng::LabelAtlas::create("0 ", lave.atlaspng, lave.width, lave.height, '0');
    if (laveLabel_) {
        laveLabel_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        laveLabel_->setPosition(board_->getReadyPos(10));
        laveLabel_->setScale(lave.scal);
        board_->addChild(laveLabel_, board::kZReadyBubble);
    }

    if (auto* level = dynamic_cast<eng::TextLabel*>(widget("main_level_l", false))) {
        const MAINLVPARAM& style = config->mainlvparam;
        level->setFontName(style.fonttype);
        level->setFontSize(float(style.fontsize));
        level->setColor(eng::Color3B(uint8_t(style.colorr), uint8_t(style.colorg), uint8_t(style.colorb)));
        char text[32];
        std::snprintf(text, sizeof text, "LV.%d", UserData::sharedUserData()->curLevel);
        level->setText(text);
    }
    if (auto* price = dynamic_cast<eng::AtlasLabel*>(widget("add5_cornnumber", false)))
        price->setStringValue(intToString(config->mainadd5.goldnumber));

    replaceComboBoneWithLabel();
    getUiParam();
    eng::NotificationCenter& centre = eng::NotificationCenter::getInstance();
    centre.addObserver(this, "result_menu_msg", [this](eng::Ref* sender) { gotoLevelScrollLayer(sender); });
    centre.addObserver(this, "result_replay_msg", [this](eng::Ref* sender) { replayGameMainUi(sender); });
    centre.addObserver(this, "result_next_msg", [this](eng::Ref* sender) { goToNextLevel(sender); });
    centre.addObserver(this, "pause_menu_msg", [this](eng::Ref* sender) { gotoLevelScrollLayer(sender); });
    centre.addObserver(this, "pause_replay_msg", [this](eng::Ref* sender) { replayGameMainUi(sender); });
    // The booster purchase dialog reports its closing, with or without a purchase.
    centre.addObserver(this, "buy_xn_nnn_msg", [this](eng::Ref*) {
        // The dialog is gone once it reports, so the pointer has to be cleared or addBuyUi would
        // refuse to open another one. The refresh then shows the new stock.
        purchaseDialog_ = nullptr;
        refreshShow();
    });
    refreshShow();
}

// Copies the level and its look from the configuration into this layer, and sets the shots to
// start with. It overwrites ball_number, so calling it again during play would reset the shots.
void GameLayer::getUiParam() {
    UiConfig* config = UiConfig::getInstance();
    const SKILLSLOTS& slots = config->mainskill;
    skillKinds_ = {slots.first, slots.second, slots.three};
    const float scales[kSkillButtons] = {slots.fscal, slots.sscal, slots.tscal};
    for (int k = 0; k < kSkillButtons; ++k) {
        const int kind = skillKinds_[k];
        // A kind outside the list of items leaves the layout's own picture in place and keeps the
        // index below in range.
        if (!skillPics_[k] || kind < 0 || kind >= int(config->skillitems.size())) continue;
        skillPics_[k]->loadTexture(config->skillitems[size_t(kind)].param[0].picpath);
        skillPics_[k]->setScale(scales[k]);
    }

    const LevelData* data = LevelData::getInstance();
    goalKey_ = data->levelKey;
    for (const GOALMAP& goal : config->goalmaps) {
        // The first entry with the level's key wins. Without one the goal keeps the values these
        // fields already had.
        if (goal.key != goalKey_) continue;
        goalPicture_ = goal.picpath;
        goalPictureScale_ = goal.scal;
        goalPieceScale_ = goal.armscal;
        goalFly_ = goal.fly;
        goalCollect_ = goal.collect;
        goalFigure_ = goal.name;
        // The figure stands in for goal pieces whose own animation cannot fly (see launchGoalPiece).
        if (!goal.armpath.empty()) eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(goal.armpath);
        break;
    }

    goalType_ = data->levelType;
    goalArmature_.clear();
    // The level type decides which table holds the goal's animation: the lower-zone objects, or
    // the bubbles for both other types. With several rows for one key the last one counts. A key
    // without a row leaves the name empty, and showRemoveBubble then launches nothing.
    if (goalType_ == kGoalZoneObjects) {
        for (const Down_Ddata& row : DownData::SharedDownDate()->GetDownDate())
            if (row.key == goalKey_) goalArmature_ = row.armature;
    } else if (goalType_ == kGoalBubbleKind || goalType_ == kGoalGems) {
        for (const BUBBLE_DATA& row : BubbleData::SharedBubbleDate()->GetBubbleDate())
            if (row.key == goalKey_) goalArmature_ = row.armature;
    }

    goalNumber_ = data->levelNumber;
    starScore_ = {data->star1, data->star2, data->star3};
    // A level with 30 shots, a gift of 2 and the extra-shots tick starts with 30 + 2 + 5 = 37.
    ball_number = data->ballNumber + GlobalData::sharedGlobalData()->getGiftBubbleNum();
    if (addBubbleTool_) ball_number += kExtraShots;
}

eng::Size GameLayer::getUpPannelSize() const {
    return goalPanel_ ? goalPanel_->getContentSize() : kUpPannelSize;
}

std::string GameLayer::intToString(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void GameLayer::update(float dt) {
    if (board_) board_->update(dt);
    // The board becomes ready some frames after it is made, so readiness is polled here. The flag
    // lets allInited run once, which keeps a second tutorial from opening.
    if (board_ && board_->getIsBoardReady() && !all_inited) {
        allInited();
        all_inited = true;
    }
    refreshShow();
}

// Runs each frame. The setters compare the text, picture or percentage first, so an unchanged
// widget is not rebuilt.
void GameLayer::refreshShow() {
    setScoreString();
    setStarShow();
    setGoalState();
    setSkillShow();
    if (laveLabel_) {
        const std::string shots = intToString(ball_number);
        if (laveLabel_->getString() != shots) laveLabel_->setString(shots);
    }
}

void GameLayer::setScoreString() {
    if (!scoreLabel_) return;
    const std::string text = intToString(score);
    if (scoreLabel_->getStringValue() != text) scoreLabel_->setStringValue(text);
}

int GameLayer::getStarNum() const {
    if (score >= starScore_[2]) return 3;
    if (score >= starScore_[1]) return 2;
    if (score >= starScore_[0]) return 1;
    return 0;
}

// Counts the stars whose animation has been started, which can be one behind getStarNum until the
// next refresh.
int GameLayer::getStarsShown() const {
    return int(std::count(starShown_.begin(), starShown_.end(), true));
}

// Each star owns about a third of the bar, however far apart the scores are. With stars at 1000,
// 2000 and 3000, a score of 1500 gives 0.5 x 33 + 33 = 49.5, cut to 49; 1000 gives 33, and 3000 or
// more gives 100. A negative score shows an empty bar.
int GameLayer::getProgressPercent() const {
    if (score < 0) return 0;
    const double s = score;
    const double s1 = starScore_[0], s2 = starScore_[1], s3 = starScore_[2];
    double percent = 100.0;
    // No branch can divide by zero: the first needs a score from 0 up to below s1, so s1 is
    // positive, and each later one is entered only with a score between its two bounds.
    if (score < starScore_[0])
        percent = s / s1 * 100.0 * kStarThird;
    else if (score < starScore_[1])
        percent = (s - s1) / (s2 - s1) * 100.0 * kStarThird + 33.0;
    else if (score < starScore_[2])
        percent = (s - s2) / (s3 - s2) * 100.0 * kStarThird + 66.0;
    return int(percent);
}

void GameLayer::setStarShow() {
    auto start = [this](int k) {
        starShown_[size_t(k)] = true;
        createStarArm(starArms_[size_t(k)], k);
    };
    // At most two stars start in one refresh; a lower one left waiting starts in the next.
    if (score >= starScore_[2] && !starShown_[2]) start(2);
    // If the score jumps past all three bounds at once, this refresh starts the third and second
    // star, and the next one the first. Each is marked as shown when it starts, so it does not
    // start again.
    if (score >= starScore_[1] && !starShown_[1])
        start(1);
    else if (score >= starScore_[0] && !starShown_[0])
        start(0);
    if (progressBar_) {
        const int percent = getProgressPercent();
        if (progressBar_->getPercent() != percent) progressBar_->setPercent(percent);
    }
}

// Gives the point a star starts from, in the coordinates of its slot. A missing slot gives the
// origin.
eng::Vec2 GameLayer::getStarPosition(int k) const {
    eng::Widget* slot = starSlots_[size_t(k)];
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    if (!slot) return eng::Vec2();
    // The slot's position read through its third ancestor (the nearest one the tree has).
    eng::Node* through = slot->getParent();
    for (int i = 1; i < 3 && through && through->getParent(); ++i) through = through->getParent();
    const eng::Vec2 p = through ? through->convertToWorldSpace(slot->getPosition()) : slot->getPosition();
    // Positions in a slot are measured from its anchor, where the slot itself stands.
    const eng::Vec2 origin = slot->getAnchorPointInPoints();
    // Subtracting the slot's place moves the start far off to the lower left. With the slot read
    // at (300, 900) on a height of 1280, the star begins 300 to the left of the anchor and 640 +
    // 900 = 1540 below it.
    return eng::Vec2(origin.x + 0.f - p.x, origin.y - height / 2.f - p.y);
}

// Plays the star's arrival: it appears, waits, flies along a curve to its slot and lights up
// there.
void GameLayer::createStarArm(eng::Armature* star, int k) {
    // Counts stars on their way. It goes up before the null check and comes down on each path out:
    // at once for a missing star, otherwise when the flight ends.
    ++starFlights_;
    musicStarBegin();
    if (!star) {
        --starFlights_;
        return;
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The flight is reckoned from the slot's anchor, where the slot itself stands.
    const eng::Vec2 origin =
        starSlots_[size_t(k)] ? starSlots_[size_t(k)]->getAnchorPointInPoints() : eng::Vec2();
    const eng::Vec2 s = star->getPosition() - origin;
    eng::BezierConfig path;
    // The first control point lies 300 towards the slot's side, and the second has covered three
    // quarters of the way across but dips by 400, which bends the flight.
    path.controlPoint_1 = origin + eng::Vec2(s.x > 0.f ? s.x - kStarSide : s.x + kStarSide, s.y);
    path.controlPoint_2 = origin + eng::Vec2(s.x + (0.f - s.x) * 0.75f, s.y - kStarDrop);
    path.endPosition = origin;
    // The time grows with the distance. A start at (-300, -1540) is about 1569 away, so on a
    // height of 1280 the flight takes 1569 / 1280 + 1.2, about 2.4 seconds.
    const float d = s.x >= 0.f
                        ? distance(eng::Vec2(s.x, s.y - kStarDrop), eng::Vec2()) / (visible.height / 1.2f)
                        : distance(s, eng::Vec2()) / visible.height + 1.2f;

    star->setVisible(true);
    eng::ArmatureAnimation* animation = star->getAnimation();
    animation->play(kStarAdd);
    // The switch to the flying movement follows an event inside the first movement, not a timer,
    // so it keeps in step with the artwork.
    animation->setFrameEventCallFunc([animation](eng::Bone*, const std::string& event, int, int) {
        if (event == kStarToFly) animation->play(kStarFly);
    });
    // Scaling by 1 changes nothing to see; the first such action serves as the wait before the
    // flight.
    star->runAction(eng::Sequence::create(
        eng::EaseSineOut::create(eng::ScaleBy::create(kStarPause, 1.f)),
        eng::Spawn::create(eng::BezierTo::create(d, path), eng::ScaleBy::create(d, 1.f)),
        eng::CallFunc::create([this, star] {
            effect("star_lighten");
            star->getAnimation()->play(kStarGet);
            --starFlights_;
        })));
}

void GameLayer::setGoalState() {
    if (goalCounter_) {
        char text[32];
        std::snprintf(text, sizeof text, "%d:%d", gain_goalnum, goalNumber_);
        if (goalCounter_->getStringValue() != text) goalCounter_->setStringValue(text);
    }
    // The picture last loaded is remembered, so the texture is not loaded again in each frame. An
    // empty path leaves the old texture but still takes the new scale.
    if (goalPic_ && goalPicture_ != shownGoalPicture_) {
        shownGoalPicture_ = goalPicture_;
        if (!goalPicture_.empty()) goalPic_->loadTexture(goalPicture_);
        goalPic_->setScale(goalPictureScale_);
    }
}

// Reads the stock afresh from the shared data on each refresh, which overwrites skillCounts_. A
// change to the counts therefore has to be written back at once, as changeUseSkillFlag does, or
// the next frame loses it.
void GameLayer::setSkillShow() {
    GlobalData* global = GlobalData::sharedGlobalData();
    for (int k = 0; k < kSkillButtons; ++k) {
        const int count = std::max(0, global->GetXXSkillNum(skillKinds_[k]));
        skillCounts_[k] = count;
        if (skillNumbers_[k]) {
            const std::string text = intToString(count);
            if (skillNumbers_[k]->getStringValue() != text) skillNumbers_[k]->setStringValue(text);
            skillNumbers_[k]->setVisible(count > 0);
        }
        if (skillBadges_[k]) skillBadges_[k]->setVisible(count > 0);
        // The buy button takes the place of the number: one of the two is shown, and the button
        // takes touches only at a stock of 0.
        if (skillBuyButtons_[k]) {
            skillBuyButtons_[k]->setVisible(count == 0);
            skillBuyButtons_[k]->setEnabled(count == 0);
        }
    }
}

// ----- score -----

void GameLayer::addScore(int points, const eng::Vec2& position, const std::string&) {
    // The combo and the booster multiply each other: 10 points at a combo of 3 with the double
    // tick become 10 x 3 x 2 = 60. A combo count of 0 leaves the points as they are instead of
    // wiping them out.
    if (comboCount_ > 0) points *= comboCount_;
    if (doubleScore_) points *= 2;
    score += points;
    makeScoreLabel(points, position, 0, false);
}

// Adds the points as given: neither the combo nor the double tick applies, so a jar worth 1000
// gives 1000.
void GameLayer::addBigScore(int points, const eng::Vec2& position) {
    score += points;
    makeScoreLabel(points, position, 0, true);
}

// Board positions count from the field's left edge, but labels and pieces hang on this layer. In
// fixed-height mode they move by half the difference of the widths: 40 to the right for a window
// of 800 and a field of 720.
eng::Vec2 GameLayer::toField(const eng::Vec2& p) const {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->getFixedHeightMode()) return p;
    const float visible = eng::Director::getInstance()->getVisibleSize().width;
    return eng::Vec2(p.x + visible / 2.f - global->getVisibleWidth() / 2.f, p.y);
}

// Shows the points rising from a place. The score has been added before this runs, so a missing
// style or label costs just the display. A factor above 0 is written after the points, split off
// by a semicolon.
void GameLayer::makeScoreLabel(int points, const eng::Vec2& position, int factor, bool big) {
    char text[32];
    if (factor > 0)
        std::snprintf(text, sizeof text, "%d;%d", points, factor);
    else
        std::snprintf(text, sizeof text, "%d", points);
    UiConfig* config = UiConfig::getInstance();
    const SCOREPARAM* style =
        big ? pickStyle(config->bigscoreparam, points) : pickStyle(config->scoreparam, points);
    if (!style) return;
    eng::LabelAtlas* label = eng::LabelAtlas::create(text, style->atlaspng, style->width, style->height, '0');
    if (!label) return;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setScale(style->scalx, style->scaly);
    label->setPosition(toField(position));
    if (style->setcolor)
        label->setColor(eng::Color3B(uint8_t(style->colorr), uint8_t(style->colorg), uint8_t(style->colorb)));
    addChild(label, kZScoreLabel);
    // The label grows to 1.5 times its size and back in 0.2 seconds, then splits its display time:
    // with 1 second it rises for 0.7 and fades for 0.3. It removes itself at the end, so nobody
    // has to keep a pointer to it.
    label->runAction(eng::Sequence::create(
        eng::EaseSineOut::create(eng::ScaleBy::create(kLabelPopTime, kLabelPopScale)),
        eng::EaseSineIn::create(eng::ScaleBy::create(kLabelPopTime, 1.f / kLabelPopScale)),
        eng::MoveBy::create(style->displaytime * kLabelRiseShare, eng::Vec2(0.f, style->ydistance)),
        eng::FadeOut::create(style->displaytime * kLabelFadeShare), eng::RemoveSelf::create()));
}

// ----- goal -----

void GameLayer::sureRemoveBubble(Bubble* bubble) {
    // Only a bubble of the grid counts; the shot never does.
    if (!bubble || bridge::isShot(bubble)) return;
    // What counts depends on the goal: a bubble with the goal's animation, the first part of a
    // gem, so that one made of several parts counts once, or a bubble lying over a lower-zone
    // object. The object is found by the bubble's cell, so this has to run while the bubble still
    // knows its row and column.
    const BUBBLE_DATA& kind = bubble->getBubbleData();
    bool counts = false;
    if (goalType_ == kGoalBubbleKind)
        counts = kind.armature == goalArmature_;
    else if (goalType_ == kGoalGems)
        counts = kind.kind == kBubbleKindGem && kind.partIndex == 0;
    else if (goalType_ == kGoalZoneObjects)
        counts = board_ && board_->getBubbleDown(bubble->getRowIndex(), bubble->getColumnIndex());
    if (counts) ++sign_gain_goal;
    // Tests for equality, so the flag is raised as the count meets the goal; further bubbles do
    // not need to raise it again.
    if (sign_gain_goal == goalNumber_) is_win = true;
}

// Sends a piece flying for a removed bubble that belongs to the goal. This is the visible side and
// raises _gain_goalnum; the count in sureRemoveBubble is kept separately. Once the board is
// completed nothing more is launched.
void GameLayer::showRemoveBubble(Bubble* bubble) {
    if (!bubble || goalArmature_.empty() || bridge::isShot(bubble) || !board_ || board_->getIsCompleted())
        return;
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    const BUBBLE_DATA& kind = bubble->getBubbleData();
    if (goalType_ == kGoalBubbleKind && kind.armature == goalArmature_) {
        launchGoalPiece(board_->getPosByRowAndCol(row, col));
    } else if (goalType_ == kGoalGems && kind.kind == kBubbleKindGem) {
        effect("catsave");
        launchGoalPiece(board_->getPosByRowAndCol(row, col));
    } else if (goalType_ == kGoalZoneObjects) {
        if (BubbleDown* object = board_->getBubbleDown(row, col)) {
            object->playHit();
            launchGoalPiece(object->getParent()
                                ? object->getParent()->convertToWorldSpace(object->getPosition())
                                : object->getPosition());
        }
    }
}

eng::Vec2 GameLayer::getTargetPosition() const {
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    const eng::Size panel = getUpPannelSize();
    // This is the middle of the goal panel at the top edge: a panel of 200 x 100 on a height of
    // 1280 gives (100, 1230). It stays the target when the goal picture is missing or has no
    // parent.
    eng::Vec2 target(panel.width / 2.f, height - panel.height / 2.f);
    if (goalPic_ && goalPic_->getParent()) {
        eng::Node* through =
            goalPic_->getParent()->getParent() ? goalPic_->getParent()->getParent() : goalPic_->getParent();
        const eng::Vec2 p = through->convertToWorldSpace(goalPic_->getPosition());
        target = eng::Vec2(target.x + p.x, target.y + p.y);
    }
    return target;
}

// Launches one piece from a board position towards the goal display. It is counted as launched
// before anything can fail, so each launch is matched by one call of goalPieceArrived.
void GameLayer::launchGoalPiece(const eng::Vec2& from) {
    ++_gain_goalnum;
    // The piece is the goal's own animation when it carries the flight; otherwise the goal figure's.
    eng::Armature* piece = eng::Armature::create(goalArmature_);
    // An animation without the flying movement cannot be used here. It has not been added to the
    // layer yet, so dropping the pointer is enough.
    if (piece && !piece->getAnimation()->hasMovement(goalFly_)) piece = nullptr;
    if (!piece && !goalFigure_.empty()) piece = eng::Armature::create(goalFigure_);
    if (!piece) {
        // Nothing can fly: the piece counts at once, so a level never waits for a missing picture.
        goalPieceArrived(nullptr);
        return;
    }
    const eng::Vec2 s = toField(from);
    const eng::Vec2 target = getTargetPosition();
    const eng::Vec2 t = toField(target);
    piece->setPosition(s);
    piece->setScale(goalPieceScale_);
    addChild(piece, kZGoalPiece);
    piece->getAnimation()->play(goalFly_);

    const float height = eng::Director::getInstance()->getVisibleSize().height;
    eng::BezierConfig path;
    path.controlPoint_1 = eng::Vec2(s.x, s.y - kPieceLift);
    float d = 0.f;
    // A piece that starts left of its target is timed by the straight distance plus 0.6 seconds:
    // from (100, 600) to (400, 1200) on a height of 1280 that is 671 / 1280 + 0.6, about 1.12
    // seconds. Its second control point lies at x = 100 + 300 x 0.75 = 325. Other pieces are timed
    // from a point 400 lower.
    if (s.x < t.x) {
        path.controlPoint_2 = eng::Vec2(s.x + (t.x - s.x) * 0.75f, s.y - kPieceDrop);
        d = distance(s, t) / height + kPieceExtraTime;
    } else {
        path.controlPoint_2 = eng::Vec2(s.x + (t.x - s.x) * 0.25f, s.y - kPieceDrop);
        d = distance(eng::Vec2(s.x, s.y - kPieceDrop), t) / (height / 1.2f);
    }
    path.endPosition = t;
    // The two scalings last d / 3 and d / 1.5, together exactly d, so the piece is back at its
    // normal size as it lands. The arrival is called after both the flight and the scaling are
    // done.
    piece->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::EaseSineOut::create(eng::BezierTo::create(d, path)),
                           eng::Sequence::create(eng::ScaleTo::create(d / 3.f, 3.f * goalPieceScale_),
                                                 eng::ScaleTo::create(d / 1.5f, goalPieceScale_))),
        eng::CallFuncN::create([this](eng::Node* node) { goalPieceArrived(node); })));
}

void GameLayer::goalPieceArrived(eng::Node* node) {
    effect("collect");
    // Lower-zone goals are not counted by landings; the check scheduled below recounts them from
    // the board.
    if (goalType_ != kGoalZoneObjects) addGainGoalNumber(1);
    scheduleOnce([this](float) { checkGameCollect(); }, kCollectCheckDelay, "checkGameCollect");
    auto* piece = dynamic_cast<eng::Armature*>(node);
    if (!piece) return;
    eng::ArmatureAnimation* animation = piece->getAnimation();
    // Without a collecting movement there would be no end event to remove the piece, so it goes at
    // once.
    if (!animation->hasMovement(goalCollect_)) {
        piece->removeFromParent();
        return;
    }
    animation->setFrameEventCallFunc([piece](eng::Bone*, const std::string& event, int, int) {
        if (event == kPieceEnd) piece->removeFromParent();
    });
    animation->play(goalCollect_);
}

// Recounts the uncovered objects from the level's list: each listed cell without a bubble counts.
// The result replaces gain_goalnum instead of adding to it, so repeated calls do no harm, and
// objects uncovered by a drop are included. Adding 0 afterwards runs the goal test on the new
// number.
void GameLayer::checkGameCollect() {
    if (goalType_ != kGoalZoneObjects || !board_) return;
    int uncovered = 0;
    for (const DOWNDATA& tile : LevelData::getInstance()->tiles)
        if (!board_->getBubble(tile.row, tile.col)) ++uncovered;
    gain_goalnum = uncovered;
    addGainGoalNumber(0);
}

// Takes one lower-zone object back from all three counters, none of which falls below 0. Other
// goal types are left alone.
void GameLayer::popStarNumber() {
    if (goalType_ != kGoalZoneObjects) return;
    if (sign_gain_goal > 0) --sign_gain_goal;
    if (_gain_goalnum > 0) --_gain_goalnum;
    addGainGoalNumber(-1);
}

// The common gate for changes to the shown count: after each change it looks for a waiting
// continue and for a reached goal. Passing 0 runs just these tests.
void GameLayer::addGainGoalNumber(int a) {
    gain_goalnum = std::max(0, gain_goalnum + a);
    if (used_gameover_but_goalarm_fly && gain_goalnum == _gain_goalnum) {
        // Shots ran out while pieces were flying: the continue is offered once they have all landed.
        used_gameover_but_goalarm_fly = false;
        setAddBubblePannelVisible(true);
        return;
    }
    // game_win lets the completion start once, even if more pieces land later. endLock_ is set
    // before the call, so the pause dialog cannot open over the closing sequence.
    if (gain_goalnum >= goalNumber_ && !game_win) {
        game_win = true;
        endLock_ = true;
        if (board_ && board_->getRemoveLogic()) board_->getRemoveLogic()->completiong();
    }
}

// ----- shots -----

void GameLayer::reduceBubble(int n) {
    // The recount comes first, so a goal already met is noticed before the shot is taken off. The
    // booster flags are cleared without giving anything back: the booster was paid for when it was
    // chosen, and a flag left set would refund it at the next choice.
    checkGameCollect();
    cleanUseSkillFlag();
    eng::NotificationCenter::getInstance().postNotification("shoot_the_first_bubble");
    effect("shoot");
    ball_number -= n;
    if (!laveLabel_) return;
    laveLabel_->setString(intToString(ball_number));
    for (const LAVEBUBBLECOLOR& look : UiConfig::getInstance()->lavebubblecolor) {
        // Takes the first look whose num is above the count, so the list has to ascend. With looks
        // for 5 and 10, 3 shots use the first and 7 the second, while 12 match none and keep the
        // colour and scale set before.
        if (look.num <= ball_number) continue;
        laveLabel_->setColor(eng::Color3B(uint8_t(look.colorr), uint8_t(look.colorg), uint8_t(look.colorb)));
        laveLabel_->setScale(look.scalx, look.scaly);
        break;
    }
}

// ----- touches and keys -----

bool GameLayer::onTouchBegan(eng::Touch* touch) {
    return board_ ? board_->onTouchBegan(touch) : false;
}

void GameLayer::onTouchMoved(eng::Touch* touch) {
    if (board_) board_->onTouchMoved(touch);
}

void GameLayer::onTouchEnded(eng::Touch* touch) {
    if (board_) board_->onTouchEnded(touch);
}

// Finds the layer through the tags of the running scene, so it answers null while another scene
// runs, and callers have to check for that.
GameLayer* GameLayer::getRunning() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    eng::Node* play = scene ? scene->getChildByTag(board::kTagPlayScene) : nullptr;
    return play ? dynamic_cast<GameLayer*>(play->getChildByTag(board::kTagPlayLayer)) : nullptr;
}

// Pausing is refused while a result or continue panel is open, during an unfinished tutorial, once
// the level is ending, and while a pause dialog is already up. The result panel is looked for both
// on this layer and on the scene.
bool GameLayer::pauseBlocked() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    const int level = UserData::sharedUserData()->curLevel;
    return getChildByTag(board::kTagResultPanel) || (scene && scene->getChildByTag(board::kTagResultPanel)) ||
           getChildByTag(board::kTagContinuePanel) ||
           (UiConfig::getInstance()->getHaveGuid(level) && !UserData::sharedUserData()->getIsYingdaoEnd()) ||
           endLock_ || pauseDialog_;
}

// The back key closes an open purchase dialog and then opens the pause dialog in the same press.
void GameLayer::keyBackClicked() {
    if (pauseBlocked()) return;
    if (purchaseDialog_) {
        purchaseDialog_->removeFromParent();
        purchaseDialog_ = nullptr;
    }
    openPauseDialog();
}

// Goes through the button's own callback as a release, so the rules for a finger on the button
// hold here as well. A button that cannot take touches at the moment is left alone.
void GameLayer::pressPauseButton() {
    eng::Widget* button = uiLayer_ ? uiLayer_->getWidgetByTag(kTagPauseButton) : nullptr;
    if (!button || !button->canTakeTouches()) return;
    mainBtCallback(button, eng::TouchEventType::ENDED);
}

void GameLayer::openPauseDialog() {
    PauseGame* dialog = PauseGame::create();
    if (!dialog) return;
    dialog->setGameLayer(this);
    addChild(dialog, kZPause);
    pauseDialog_ = dialog;
}

// The pause dialog has to report its closing here, since a pointer left behind would block each
// later pause. The comparison keeps a late report from an old dialog from clearing the pointer to
// a newer one.
void GameLayer::forgetPauseDialog(PauseGame* dialog) {
    if (pauseDialog_ == dialog) pauseDialog_ = nullptr;
}

void GameLayer::allInited() {
    if (!UiConfig::getInstance()->getHaveGuid(UserData::sharedUserData()->curLevel)) return;
    if (GuidUi* tutorial = GuidUi::create()) addChild(tutorial, kZTutorial, board::kTagTutorial);
}

// Stops the messages as soon as the layer leaves the scene. They are registered in initUi, not on
// entering, so a layer put back into a scene would no longer hear its panels.
void GameLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Layer::onExit();
}

// ----- combos -----

void GameLayer::replaceComboBoneWithLabel() {
    // Emptied first, so that running this again does not list animations twice. Both lists keep
    // the configuration's order, which gameComb relies on: the bounds have to ascend.
    comboFonts_.clear();
    comboArms_.clear();
    UiConfig* config = UiConfig::getInstance();
    for (const COMBOARM& file : config->ComboArm)
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file.armpath);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();

    for (const COMBOFONTPARAM& p : config->ComboFontParam) {
        eng::Armature* armature = eng::Armature::create(p.armname);
        eng::LabelAtlas* label = nullptr;
        auto font = std::find_if(config->ComboFont.begin(), config->ComboFont.end(),
                                 [&p](const COMBOFONT& f) { return f.th == p.th; });
        if (font != config->ComboFont.end()) {
            char text[80];
            std::snprintf(text, sizeof text, "%d%s", p.num, p.addstr.c_str());
            label = eng::LabelAtlas::create(text, font->picpath, font->width, font->heigh, '0');
            // The label takes the place of a picture inside the animation: as display 0 of the
            // named bone it moves along with it, and gameComb only has to change its text. It
            // needs both the bone and a font with the same th.
            eng::Bone* bone = armature ? armature->getBone(p.exchangebone) : nullptr;
            if (label && bone) {
                label->setScale(p.scalx, p.scaly);
                label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                label->setPosition(bone->getContentSize().width / 2.f, bone->getContentSize().height / 2.f);
                label->setRotation(90.f);
                bone->addDisplay(label, 0);
                bone->changeDisplayWithIndex(0, true);
            }
        }
        if (armature) {
            armature->setPosition(visible.width * p.persetx, visible.height * p.persety);
            addChild(armature);
        }
        // Entered even when the animation or the label is missing, so the bounds stay complete and
        // a count does not slip into a neighbouring record.
        comboFonts_.push_back({p.num, armature, label, p.displayname, p.addstr});
    }

    for (const COMBOARMPARAM& q : config->ComboArmParam) {
        COMBOARMWITHHIT record{q.num,         q.current, eng::Armature::create(q.armname),
                               q.displayname, false,     false};
        if (eng::Armature* armature = record.armature) {
            float y = visible.height * q.persety;
            if (!q.current) {
                // Raised by 120 when the scene shows its ads; animations marked current keep the
                // configured height.
                if (scene_ && scene_->getAdsShown()) y += 120.f;
                armature->setPosition(visible.width * q.persetx, y);
                addChild(armature);
            } else {
                armature->setPosition(visible.width * q.persetx, y);
                if (q.armname == "comboFX_pop")
                    addChild(armature, kZComboPop);
                else if (scene_ && scene_->getEffectContainer())
                    scene_->getEffectContainer()->addChild(armature);
                else
                    addChild(armature);
            }
            armature->getAnimation()->play("add");
            record.idle = true;
        }
        // Kept without an animation as well, since gameComb decides by a record's place in the
        // list.
        comboArms_.push_back(record);
    }
}

void GameLayer::gameComb(int n) {
    // Stored before anything is played, because addScore multiplies by it from now on.
    comboCount_ = n;
    if (n == kFiveCombo) effect("5combo");

    // The number animation: the first record whose bound reaches the count, the last above them all,
    // none below the first.
    if (!comboFonts_.empty() && n >= comboFonts_.front().num) {
        // With bounds 2, 5 and 10, a count of 3 plays the second record, 12 plays the last and 1
        // plays nothing.
        const COMBOFONTWITHHIT* chosen = &comboFonts_.back();
        for (const COMBOFONTWITHHIT& f : comboFonts_)
            if (f.num >= n) {
                chosen = &f;
                break;
            }
        if (chosen->armature) {
            if (chosen->label) {
                char text[80];
                std::snprintf(text, sizeof text, "%d%s", n, chosen->addstr.c_str());
                chosen->label->setString(text);
            }
            // Stopped first, so the same movement starts from its beginning when the combo grows
            // while it still runs.
            chosen->armature->getAnimation()->stop();
            chosen->armature->getAnimation()->play(chosen->displayname);
        }
    }

    // The character animations step up as the count grows; each lower one goes back to "add".
    auto backToIdle = [](COMBOARMWITHHIT& e) {
        if (e.armature) {
            e.armature->getAnimation()->stop();
            e.armature->getAnimation()->play("add");
        }
        e.active = false;
        e.idle = true;
    };
    for (size_t i = 0; i < comboArms_.size(); ++i) {
        COMBOARMWITHHIT& e = comboArms_[i];
        // A count below the first bound means the combo is over: each active character returns to
        // rest and no other record is tried.
        if (n < e.num && i == 0) {
            for (COMBOARMWITHHIT& other : comboArms_)
                if (other.active) backToIdle(other);
            break;
        }
        if (!e.current) {
            // Records not marked current cover a range up to their bound. With bounds 3, 6 and 9,
            // a count of 3 plays the first; at 4 the first returns to rest and the second plays;
            // 10 stays with the last. A character already active is not restarted.
            if (n <= e.num || i + 1 == comboArms_.size()) {
                if (e.armature && !e.active) {
                    e.armature->getAnimation()->stop();
                    e.idle = false;
                    e.armature->getAnimation()->play(e.displayname);
                    e.active = true;
                }
                break;
            }
            if (e.active) backToIdle(e);
        } else if (n == e.num) {
            if (!e.active && e.armature) {
                e.armature->getAnimation()->stop();
                e.idle = false;
                e.armature->getAnimation()->play(e.displayname);
            }
        } else if (e.active) {
            backToIdle(e);
        }
    }
}

// ----- boosters -----

bool GameLayer::useMaoQiuTool() {
    // The tick brings two hairballs. It is not cleared here, so a second call would add two more;
    // the answer tells whether the tick was set, not whether a hairball was placed.
    if (maoQiuTool_ && board_ && board_->getDownLayer()) {
        board_->getDownLayer()->addMaoQiu();
        board_->getDownLayer()->addMaoQiu();
    }
    return maoQiuTool_;
}

// Makes the given booster the chosen one and settles the stock for it. Three times false takes the
// choice back and returns the booster.
void GameLayer::changeUseSkillFlag(bool bomb, bool fireball, bool rainbow) {
    const std::array<bool, kSkillButtons> wanted{bomb, fireball, rainbow};
    // The old choice is given back before the new one is taken. With 2, 1 and 0 in stock and the
    // first in use, changing to the second gives 3, 0 and 0.
    for (int k = 0; k < kSkillButtons; ++k)
        if (skillInUse_[k]) ++skillCounts_[k];
    for (int k = 0; k < kSkillButtons; ++k)
        if (wanted[k]) --skillCounts_[k];
    skillInUse_ = wanted;
    GlobalData* global = GlobalData::sharedGlobalData();
    for (int k = 0; k < kSkillButtons; ++k) global->SetXXSkillNum(skillKinds_[k], skillCounts_[k]);
}

void GameLayer::cleanUseSkillFlag() {
    skillInUse_ = {false, false, false};
}

void GameLayer::scaleAction(eng::TouchEventType type, eng::Widget* target) {
    if (!target) return;
    if (type == eng::TouchEventType::BEGAN) {
        // The normal scale is remembered at the touch, because the slots have different scales.
        // One field serves all buttons, so it holds the scale of the last one pressed.
        pressedScale_ = target->getScaleX();
        target->runAction(eng::ScaleTo::create(kPressTime, pressedScale_ * kPressScale));
    } else if (type == eng::TouchEventType::ENDED || type == eng::TouchEventType::CANCELED) {
        target->runAction(eng::ScaleTo::create(kPressTime, pressedScale_));
    }
}

// Turns the ready bubble into a booster shot. The stock and the buy dialog go by the configured
// kind, the change of the bubble by the button's place, so the configuration has to list the kinds
// in the order bomb, fireball, rainbow.
void GameLayer::mainUseSkillCallback(eng::Ref* sender, eng::TouchEventType type) {
    auto* pic = dynamic_cast<eng::Widget*>(sender);
    if (!pic || !board_) return;
    const int k = pic->getTag() - kTagFirstSkillPic;
    if (k < 0 || k >= kSkillButtons) return;
    // A busy board, no shot left or the goal reached: the press does nothing.
    if (!board_->getSlot1Bubble() || !board_->getIsBoardReady() || board_->getIsSwapping() ||
        board_->getIsReadyLock() || board_->getIsReloadPending() || ball_number <= 0 ||
        gain_goalnum >= goalNumber_)
        return;
    scaleAction(type, pic);
    if (type != eng::TouchEventType::ENDED) return;
    // Pressing the booster already in use is answered by its sound alone; otherwise it would be
    // charged or changed a second time.
    if (skillInUse_[k]) {
        effect("selectprop");
        return;
    }
    // An empty stock leads to the purchase dialog, and the ready bubble stays as it is.
    if (skillCounts_[k] <= 0) {
        addBuyUi(skillKinds_[k]);
        return;
    }
    effect("selectprop");
    changeUseSkillFlag(k == 0, k == 1, k == 2);
    Bubble* ready = board_->getSlot1Bubble();
    if (k == 0)
        ready->changeToZhaDan();
    else if (k == 1)
        ready->changeToHuoQiu();
    else
        ready->changeToCaiQiu();
}

void GameLayer::mainBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    auto* button = dynamic_cast<eng::Widget*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    if (tag == kTagPauseButton) {
        // Without shots or with the goal reached the level is about to end, so neither pausing nor
        // buying may begin.
        if (ball_number <= 0 || gain_goalnum >= goalNumber_) return;
        if (type != eng::TouchEventType::ENDED) return;
        const int level = UserData::sharedUserData()->curLevel;
        if ((UiConfig::getInstance()->getHaveGuid(level) && !UserData::sharedUserData()->getIsYingdaoEnd()) ||
            endLock_ || pauseDialog_)
            return;
        effect("btn");
        openPauseDialog();
        return;
    }
    const int k = tag - kTagFirstBuyButton;
    if (k < 0 || k >= kSkillButtons) return;
    if (ball_number <= 0 || gain_goalnum >= goalNumber_) return;
    if (type != eng::TouchEventType::ENDED) return;
    effect("btn");
    addBuyUi(skillKinds_[k]);
}

void GameLayer::addBuyUi(int kind) {
    effect("btn");
    // Stored before the dialog is made, and also when one is already open, so the shared data
    // holds the kind asked for last.
    GlobalData::sharedGlobalData()->setBuySkillType(kind);
    if (purchaseDialog_) return;
    if (ItemLayer* dialog = ItemLayer::create()) {
        addChild(dialog, kZPurchaseDialog);
        purchaseDialog_ = dialog;
    }
}

// ----- the end of a level -----

void GameLayer::gameOver() {
    // Can be called more than once in a level: for the last pieces in flight, for the real end,
    // and again after a continue. Two flags keep these apart: use_complate lets the late
    // completion start once, and used_gameover lets the end itself run once until a continue
    // clears it.
    ++gameOverCount_;
    eng::logInfo("game over: level %d, score %d, %d shots left", board_ ? board_->getLevel() : 0, score,
                 ball_number);
    // The last pieces were still flying when the shots ran out: the level completes after all.
    if (!game_win && _gain_goalnum >= goalNumber_ && !use_complate) {
        use_complate = true;
        endLock_ = true;
        if (board_ && board_->getRemoveLogic()) board_->getRemoveLogic()->completiong();
        return;
    }
    if (used_gameover) return;
    used_gameover = true;
    const int stars = getStarNum();
    GlobalData* global = GlobalData::sharedGlobalData();
    // Handed over before a panel is made, so the shared state already holds this level's score and
    // stars by then.
    global->setCurrentGainScoreandStar(score, stars);
    // Stars uncovered by a drop are counted by the collect check alone (no piece flies for them): the
    // level-complete sequence it started means the goal was reached.
    if (game_win || _gain_goalnum >= goalNumber_ || sign_gain_goal >= goalNumber_) {
        playing_ = false;
        // A level won without a star is not stored, so it does not unlock the next one either.
        if (stars >= 1) saveData(stars);
        // A goal reached without a star is a lost level.
        global->setGameWin(stars >= 1);
        const int rateLevel =
            eng::KeyValueStore::getInstance()->getIntegerForKey(StoreKey::kHaveRateLevel, kRateLevelDefault);
        // With the default of 5, the rate prompt takes the place of the result panel from level 6
        // on.
        if (rateLevel < UserData::sharedUserData()->curLevel)
            addPanel(RateLayer::create(), board::kTagContinuePanel);
        else
            addPanel(GameResult::create(), board::kTagResultPanel);
        return;
    }
    if (ball_number <= 0) {
        playing_ = false;
        global->setGameWin(false);
        if (sign_gain_goal != gain_goalnum) used_gameover_but_goalarm_fly = true;
        setAddBubblePannelVisible(true);
    }
}

void GameLayer::addPanel(eng::Node* panel, int tag) {
    if (panel) addChild(panel, board::kZEndPanel, tag);
}

// Opens the panel for a level that ran out of shots: the continue or the rate prompt the first
// time, the result the second. An open end panel is left alone, so repeated calls do not stack
// panels. With show false nothing opens.
void GameLayer::setAddBubblePannelVisible(bool show) {
    if (getChildByTag(board::kTagResultPanel) || getChildByTag(board::kTagContinuePanel)) return;
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    const int offered = store->getIntegerForKey(StoreKey::kGameResurrection, 0);
    if (offered != 0) {
        // One continue per level: the second time the shots run out the level is lost.
        if (show) {
            playing_ = false;
            addPanel(GameResult::create(), board::kTagResultPanel);
        }
        return;
    }
    if (!show) return;
    store->setIntegerForKey(StoreKey::kGameResurrection, offered + 1);
    store->flush();
    // Cleared so that the next time the shots run out, gameOver works through the end again.
    used_gameover = false;

    const bool video = OpJni::callIsVideoReady();
    const bool rated = store->getBoolForKey(StoreKey::kHaveRate, false);
    const bool rateAllowed = !rated && UserData::sharedUserData()->curLevel >= kRateFromLevel;
    bool rate = false;
    // The draw gives 0 to 99, and the ten values from 90 up choose the rate prompt. Without a
    // video it is shown each time it is allowed, and a player who has rated gets the continue in
    // both cases.
    if (video && rateAllowed)
        rate = int(board::randomUnit() * 100.0) >= kContinueChance;
    else if (!video)
        rate = rateAllowed;
    if (rate)
        addPanel(RateLayer::create(), board::kTagContinuePanel);
    else
        addPanel(RebornBubbles::create(), board::kTagContinuePanel);
}

// Grants the continue from the panel. The coins are taken without a check here, so the caller has
// to make sure that there are enough.
void GameLayer::add3Bubble(bool free) {
    ball_number += UiConfig::getInstance()->continueBubbleNum;
    if (!free) {
        GlobalData* global = GlobalData::sharedGlobalData();
        global->SetUserGold(global->GetUserGold() - kContinuePrice);
    }
    // Taking off 0 shots serves to update the counter's text and colour; the shot sound and the
    // shot message come with it. The ready bubble is made after that, when the count is above 0
    // again.
    reduceBubble(0);
    if (board_) board_->initReadyBubble();
    used_gameover = false;
    playing_ = true;
}

// The free form of the continue: it uses the fixed number of shots, not the configured one, and
// takes no coins.
void GameLayer::add3Bubble1() {
    ball_number += UiConfig::kContinueBubbleNum;
    reduceBubble(0);
    if (board_) board_->initReadyBubble();
    used_gameover = false;
    playing_ = true;
}

void GameLayer::GameResurrection(eng::Ref*) {
    // The panel goes first, since while it stands setAddBubblePannelVisible would return at once
    // and no later ending could be shown.
    removeChildByTag(board::kTagContinuePanel, true);
    effect("buy");
    add3Bubble1();
}

void GameLayer::lateGameResurrection() {
    scheduleOnce([this](float) { GameResurrection(this); }, kLateResurrectionDelay, "lateGameResurrection");
}

void GameLayer::toWinlayer() {
    addPanel(GameResult::create(), board::kTagResultPanel);
}

void GameLayer::refreshGold() {
    // The rate prompt can stand under the same tag, so the cast picks out the continue panel; for
    // the other nothing happens.
    if (auto* panel = dynamic_cast<RebornBubbles*>(getChildByTag(board::kTagContinuePanel)))
        panel->refreshShow();
}

// Stores only improvements: a replay with a lower score or fewer stars leaves the records alone.
// Score and stars are compared separately, so they can come from different plays.
void GameLayer::saveData(int stars) {
    UserData* user = UserData::sharedUserData();
    const int level = user->curLevel;
    if (user->GetLevelScore(level) < score) user->SetLevelScore(level, score);
    if (user->GetLevelStarNum(level) < stars) user->SetLevelStarNum(level, stars);
    // Only the newest unlocked level opens the next one, so replaying an old level does not move
    // the limit. The last configured level opens nothing.
    if (level == user->GetUnlockLevel() && level < UiConfig::getInstance()->getMaxConfigLevel(nullptr)) {
        user->SetUnlockLevel(level + 1, false);
        user->SetUnlockLevel(level + 1, true);
    }
}

void GameLayer::leaveLevel() {
    // A second message from a panel could arrive before the scene has changed; the flag keeps it
    // from replacing the scene again. The callers set giftOrGame before this, because the loading
    // scene goes by it.
    if (leaving_) return;
    leaving_ = true;
    // The loading interstitial goes on to the map or to play, by the shared state's giftOrGame.
    eng::Director::getInstance()->replaceScene(LoadLevelLayer::scene());
}

void GameLayer::gotoLevelScrollLayer(eng::Ref*) {
    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    leaveLevel();
}

void GameLayer::replayGameMainUi(eng::Ref*) {
    GlobalData* global = GlobalData::sharedGlobalData();
    // Level 5 is replayed directly, level 6 by way of the gift box on the map.
    const bool gift = UserData::sharedUserData()->curLevel > kGiftFromLevel;
    global->setGiftShow(gift);
    global->setGiftOrGame(gift);
    leaveLevel();
}

void GameLayer::goToNextLevel(eng::Ref*) {
    UserData* user = UserData::sharedUserData();
    UiConfig* config = UiConfig::getInstance();
    if (user->curLevel < config->getMaxConfigLevel(nullptr)) ++user->curLevel;
    // The step stops at the highest configured level, which may lie above the number of levels.
    // With a highest level of 100 and 80 levels, winning level 80 moves on to 81, and the main
    // scene opens instead of a level.
    if (user->curLevel > config->levelCount) {
        leaving_ = true;
        eng::Director::getInstance()->replaceScene(MainScene::scene(1));
        return;
    }
    GlobalData* global = GlobalData::sharedGlobalData();
    const bool gift = user->curLevel > kGiftFromLevel;
    global->setGiftShow(gift);
    global->setGiftOrGame(gift);
    leaveLevel();
}

// ----- sound cues -----

void GameLayer::effect(const char* name) {
    // The one way to the sound control for the cues in this class, so a change to how effects are
    // played belongs here.
    SoundControl::sharedSoundControl()->playEffect(name, false);
}

void GameLayer::musicComplete() {
    effect("complete");
}
void GameLayer::musicBubbleRemove() {
    effect("eliminate");
}
void GameLayer::musicShotNotRemove() {
    effect("noeliminate");
}
void GameLayer::musicBubbleDownToBucket() {
    effect("b_drop_green");
}
void GameLayer::musicShotLaveBubble() {
    effect("bonus");
}
void GameLayer::musicGemBreak() {
    effect("gembreak");
}
void GameLayer::musicRockRemove() {
    effect("rock");
}
void GameLayer::musicLightBubbleSpark() {
    effect("lightning");
}
void GameLayer::musicFireEndBubbleSpark() {
    effect("fire_end");
}
void GameLayer::musicBlackHoleBlast() {
    effect("blackhole");
}
void GameLayer::musicCollideMao(MaoQiu*) {
    effect("b_hit_maoqiu1");
}
void GameLayer::musicCollodeBucket() {
    effect("canhit");
}
void GameLayer::musicBubbleHitWall() {
    effect("wallhit");
}
void GameLayer::musicSwitchBubble() {
    effect("switch");
}
void GameLayer::musicStarBegin() {
    effect("starbegin");
}

void GameLayer::musicBombExplode() {
    // Besides the sound, using this booster is reported to the host as an event with a count of 1;
    // the fire cue below does the same.
    effect("bomb");
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}

void GameLayer::musicFlameBubble() {
    effect("fire");
    OpJni::onEvent("prop_fire", "prop_fire", 1);
}
