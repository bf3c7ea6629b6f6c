/*
 * Runs the level start dialog from its layout file. Creation binds the widgets, reads the booster
 * counts once and fills in the level's goal, with touches off until the "Add" action has ended.
 * Taps on a slot only flip its tick in memory; the boosters are paid for when the start button is
 * released, just before the "Remove" action plays. Leaving for a purchase removes the dialog at
 * once, while starting removes it after that action and then posts the message that play begins.
 */
#include "LevelSelected.h"

#include <algorithm>
#include <cstdio>

#include "DialogSupport.h"
#include "GlobalData.h"
#include "LevelData.h"
#include "MainScene.h"
#include "ScrollLevelLayer.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UserData.h"

namespace {

// Press feedback, seconds; the close button shrinks by a fixed amount from its own scale.
constexpr float kPressTime = 0.1f;
constexpr float kCloseShrink = 0.2f;

constexpr const char* kBuyNames[3] = {"skill1_bt", "skill2_bt", "skill3_bt"};
constexpr const char* kSlotNames[3] = {"selected_skill1_pic", "selected_skill2_pic", "selected_skill3_pic"};
constexpr const char* kPanelNames[3] = {"skill1_bt_pannel", "skill2_bt_pannel", "skill3_bt_pannel"};
constexpr const char* kCountNames[3] = {"skill1_data", "skill2_data", "skill3_data"};
constexpr const char* kStarNames[3] = {"level_start_star1_2", "level_start_star2_2", "level_start_star3_2"};

// Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
// terminator.
std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace

LevelSelected* LevelSelected::create() {
    return eng::initAutoreleased(new LevelSelected);
}

bool LevelSelected::init() {
    if (!eng::Layer::init()) return false;
    ui_ = dialog::addLayout(this, kLayoutFile, kZOrder);
    if (!ui_) return false;
    auto onButton = [this](eng::Ref* sender, eng::TouchEventType type) {
        levelSelectedBtCallback(sender, type);
    };
    auto onSlot = [this](eng::Ref* sender, eng::TouchEventType type) {
        selectedUseSkillCallback(sender, type);
    };
    auto tagged = [&](const char* name, int tag, const eng::TouchEventListener& listener) {
        return dialog::bind(ui_, kLayoutFile, name, tag, listener);
    };
    // The tags carry the slot number, which the handlers get back by subtraction: tag 2052 is buy
    // button 1 and tag 2057 is slot picture 1. The ranges 2051 to 2053 and 2056 to 2058 must stay
    // clear of the start and close tags between them.
    for (int k = 0; k < kSlots; ++k) {
        buyButtons_[size_t(k)] = tagged(kBuyNames[k], kTagFirstBuy + k, onButton);
        slotPictures_[size_t(k)] = tagged(kSlotNames[k], kTagFirstSlot + k, onSlot);
        if (slotPictures_[size_t(k)]) slotPictures_[size_t(k)]->setTouchEnabled(true);
        countPanels_[size_t(k)] = dialog::find(ui_, kLayoutFile, kPanelNames[k]);
        countLabels_[size_t(k)] =
            dynamic_cast<eng::AtlasLabel*>(dialog::find(ui_, kLayoutFile, kCountNames[k]));
        stars_[size_t(k)] = dialog::find(ui_, kLayoutFile, kStarNames[k]);
    }
    start_ = tagged("level_start_bt", kTagStart, onButton);
    close_ = tagged("level_start_close_bt", kTagClose, onButton);
    // The scale set in the layout is kept as the resting size, because the press feedback has to
    // return the button to it and not to 1.
    if (close_) closeScale_ = close_->getScaleX();
    levelLabel_ = dialog::find(ui_, kLayoutFile, "level_data");

    // Each slot's whirl shows while it is ticked.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kWhirlFile);
    UiConfig* config = UiConfig::getInstance();
    const SKILLSLOTS& slots = config->selectedskill;
    kinds_ = {slots.first, slots.second, slots.three};
    slotScales_ = {slots.fscal, slots.sscal, slots.tscal};
    GlobalData* global = GlobalData::sharedGlobalData();
    for (int k = 0; k < kSlots; ++k) {
        eng::Widget* picture = slotPictures_[size_t(k)];
        // A negative stored number is treated as an empty slot. This count is not read again while
        // the dialog lives, so it is also the base from which the start button subtracts.
        counts_[size_t(k)] = std::max(0, global->GetXXSkillNum(kinds_[size_t(k)]));
        if (!picture) continue;
        const int kind = kinds_[size_t(k)];
        // A kind outside the skillitems list leaves the slot with the picture from the layout.
        if (auto* image = dynamic_cast<eng::ImageView*>(picture);
            image && kind >= 0 && kind < int(config->skillitems.size()))
            image->loadTexture(config->skillitems[size_t(kind)].param[0].picpath);
        picture->setScale(slotScales_[size_t(k)]);
        if (eng::Armature* whirl = eng::Armature::create("UILevel_whirl")) {
            // The size is read after the texture is loaded, so the whirl is centred on the picture
            // now shown. As a child of the picture it also takes on the picture's scale.
            const eng::Size size = picture->getContentSize();
            whirl->setPosition(size.width / 2.f, size.height / 2.f);
            picture->addChild(whirl);
            whirl->getAnimation()->play("UILevel_whirl_add");
            whirls_[size_t(k)] = whirl;
        }
    }

    // The level's goal: its notice and its picture with the goal figure on it.
    const int level = UserData::sharedUserData()->curLevel;
    LevelData* data = LevelData::getInstance();
    // This has to come before the two loops below, which pick the notice by levelType and the goal
    // picture by levelKey.
    data->InitLveleData(level);
    auto* notice = dynamic_cast<eng::TextLabel*>(dialog::find(ui_, kLayoutFile, "clear_label"));
    // The loop does not stop at a match, so when several records share the level type the last one
    // sets the text and font size.
    for (const SELECTEDNOTICE& record : config->selected_notice)
        if (record.leveltype == data->levelType && notice) {
            notice->setText(record.noticestr);
            notice->setFontSize(float(record.fontsize));
        }
    auto* goalPicture = dynamic_cast<eng::ImageView*>(dialog::find(ui_, kLayoutFile, "selected_pic"));
    for (const GOALMAP& goal : config->goalmaps) {
        if (goal.key != data->levelKey || !goalPicture) continue;
        goalPicture->loadTexture(goal.picpath);
        goalPicture->setScale(goal.scal);
        // The armature file is registered before the figure is created from it by name; an empty
        // path skips only the registration.
        if (!goal.armpath.empty()) eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(goal.armpath);
        if (eng::Armature* figure = eng::Armature::create(goal.name)) {
            const eng::Size size = goalPicture->getContentSize();
            figure->setScale(goal.armscal);
            figure->setPosition(size.width / 2.f, size.height / 2.f);
            goalPicture->addChild(figure);
            figure->getAnimation()->play(goal.static_);
        }
    }
    refreshShow();
    // Also undoes the touch setting given to the slot pictures above, so nothing can be tapped
    // before the dialog has come in.
    enableTouches(false);
    return true;
}

void LevelSelected::enableTouches(bool on) {
    for (eng::Widget* w : buyButtons_)
        if (w) w->setTouchEnabled(on);
    for (eng::Widget* w : slotPictures_)
        if (w) w->setTouchEnabled(on);
    if (start_) start_->setTouchEnabled(on);
    if (close_) close_->setTouchEnabled(on);
}

void LevelSelected::refreshShow() {
    UserData* user = UserData::sharedUserData();
    const int level = user->curLevel;
    dialog::setLabel(levelLabel_, decimal(std::max(0, level)));
    const int stars = user->GetLevelStarNum(level);
    // Star k shows when the level has more than k stars: with 2 stars, the first and second show
    // and the third is hidden.
    for (int k = 0; k < 3; ++k)
        if (stars_[size_t(k)]) stars_[size_t(k)]->setVisible(stars > k);
    // A slot shows either its buy button or its count, never both: count 0 shows and enables the
    // button, count 3 hides it and shows the panel with "3".
    for (int k = 0; k < kSlots; ++k) {
        const int count = counts_[size_t(k)];
        if (eng::Widget* buy = buyButtons_[size_t(k)]) {
            buy->setVisible(count <= 0);
            buy->setEnabled(count <= 0);
        }
        if (countPanels_[size_t(k)]) countPanels_[size_t(k)]->setVisible(count > 0);
        if (countLabels_[size_t(k)]) {
            countLabels_[size_t(k)]->setVisible(count > 0);
            countLabels_[size_t(k)]->setStringValue(decimal(count));
        }
        if (whirls_[size_t(k)]) whirls_[size_t(k)]->setVisible(ticks_[size_t(k)]);
    }
}

void LevelSelected::onEnter() {
    eng::Layer::onEnter();
    entryDone_ = [this] { enableTouches(true); };
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Add", [this] {
        // A copy: the callback may remove the dialog, which drops the member.
        if (auto done = entryDone_) done();
    });
}

void LevelSelected::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    // With both members empty, an action that ends while the dialog is off the scene but still
    // exists finds nothing to run.
    entryDone_ = exitDone_ = nullptr;
    eng::Layer::onExit();
}

// The kind is stored before the message is posted, so an observer can read it. Removal comes last
// because it may release the dialog; callers must not touch a member afterwards.
void LevelSelected::askForPurchase(int kind) {
    GlobalData::sharedGlobalData()->setBuySkillType(kind);
    eng::NotificationCenter::getInstance().postNotification("selected_addskill_msg");
    removeFromParentAndCleanup(true);
}

void LevelSelected::levelSelectedBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    auto* widget = dynamic_cast<eng::Widget*>(sender);
    if (!widget) return;
    // Which button was touched must be known before the press feedback is run, since the close
    // button has its own scales: with a resting scale of 1 it shrinks to 0.8 and returns to 1.
    const bool isClose = widget->getTag() == kTagClose;
    eng::Widget* button =
        dialog::releasedButton(sender, type, isClose ? closeScale_ - kCloseShrink : dialog::kPressScale,
                               isClose ? closeScale_ : 1.f, kPressTime);
    if (!button) return;
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    const int tag = button->getTag();
    if (tag >= kTagFirstBuy && tag < kTagFirstBuy + kSlots) {
        askForPurchase(kinds_[size_t(tag - kTagFirstBuy)]);
        return;
    }
    if (tag == kTagStart) {
        GlobalData* global = GlobalData::sharedGlobalData();
        // Each ticked slot costs one booster. A tick can only be set while the count is above 0,
        // so the number written back does not fall below 0.
        for (int k = 0; k < kSlots; ++k)
            if (ticks_[size_t(k)]) global->SetXXSkillNum(kinds_[size_t(k)], counts_[size_t(k)] - 1);
        global->setSlectedUiSkill(ticks_[0], ticks_[1], ticks_[2]);
        closedBy_ = kTagStart;
        // Touches go off before the closing action plays, so a second tap during it cannot start
        // the level again.
        enableTouches(false);
        // The message is posted after the removal, and from then on the function uses no member,
        // as the dialog may be gone.
        exitDone_ = [this] {
            removeFromParentAndCleanup(true);
            eng::NotificationCenter::getInstance().postNotification("selected_play_msg");
        };
        eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Remove", [this] {
            if (auto done = exitDone_) done();
        });
        return;
    }
    if (tag == kTagClose) {
        closedBy_ = kTagClose;
        eng::logDebug("asdfadfadsfasdf");
        ScrollLevelLayer* map = dynamic_cast<ScrollLevelLayer*>(getParent());
        // When the parent map's closelayer returns true, nothing more is done here; otherwise the
        // dialog plays its own closing action and removes itself.
        if (map && map->closelayer(this)) {
            eng::logDebug("452345234");
            return;
        }
        enableTouches(false);
        exitDone_ = [this] { removeFromParentAndCleanup(true); };
        eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Remove", [this] {
            if (auto done = exitDone_) done();
        });
    }
}

void LevelSelected::selectedUseSkillCallback(eng::Ref* sender, eng::TouchEventType type) {
    auto* widget = dynamic_cast<eng::Widget*>(sender);
    if (!widget) return;
    const int k = widget->getTag() - kTagFirstSlot;
    if (k < 0 || k >= kSlots) return;
    const float scale = slotScales_[size_t(k)];
    eng::Widget* picture =
        dialog::releasedButton(sender, type, scale * dialog::kPressScale, scale, kPressTime);
    // The whirl is scaled by the inverse of the slot's scale to cancel what it inherits: at slot
    // scale 0.8 it goes to 1.25, which shows as 1. This stands before the null check so that a
    // cancelled touch gets it too.
    if (type == eng::TouchEventType::ENDED || type == eng::TouchEventType::CANCELED)
        if (eng::Armature* whirl = whirls_[size_t(k)])
            whirl->runAction(eng::ScaleTo::create(kPressTime, 1.f / scale));
    if (!picture) return;
    // Ticking leaves the count as it is, so a second tap takes the tick back at no cost. An empty
    // slot goes to the purchase instead.
    if (counts_[size_t(k)] > 0) {
        ticks_[size_t(k)] = !ticks_[size_t(k)];
        SoundControl::sharedSoundControl()->playEffect("selectprop", false);
        refreshShow();
        return;
    }
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    askForPurchase(kinds_[size_t(k)]);
}
