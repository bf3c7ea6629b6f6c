/*
 * Offers a draw for extra bubbles and shows the current level. A tap on the chest row goes through
 * DoNothing to refreshBtn, which clears the row and has CreateGift roll the gift, store its
 * bubbles in GlobalData and show its picture. A further tap replaces that gift with a new draw.
 * The tap guard and the draw count are static, so they outlive a single box.
 */
#include "giftLayer.h"

#include <cstdio>

#include "BoardConstants.h"
#include "DialogSupport.h"
#include "GlobalData.h"
#include "LoadLevelLayer.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UserData.h"

bool giftLayer::Can_click_refresh = true;
int giftLayer::click_time = 0;

namespace {

constexpr int kTouchPriority = -1260;
constexpr int kZLayout = 23;
constexpr int kZChest = 50;
constexpr int kZCover = 20;
constexpr int kZBurst = 600;
constexpr int kZGift = 500;
constexpr float kChestScale = 0.8f;
constexpr float kShineScale = 1.5f;
constexpr float kPressTime = 0.03f;
// Entries 0, 1 and 2 stand for gifts of 1, 3 and 5 bubbles; CreateGift does the mapping.
constexpr const char* kGiftPictures[3] = {"UI/UI/ADplay/1.png", "UI/UI/ADplay/3.png", "UI/UI/ADplay/5.png"};

} // namespace

giftLayer* giftLayer::create() {
    return eng::initAutoreleased(new giftLayer);
}

int giftLayer::giftFor(int c, int drawsBefore) {
    // Each earlier draw lowers this limit by 5. With none, c from 0 to 19 gives one bubble, 20 to
    // 79 three and 80 to 98 five; after three draws the limits are 5 and 65.
    const int one = 20 - 5 * drawsBefore;
    // After four draws one reaches zero, so no c in range gives a single bubble, and the upper
    // limit stops at 60: 0 to 59 gives three bubbles, 60 to 98 five.
    const int three = one > 0 ? 80 - 5 * drawsBefore : 60;
    if (c < one) return 1;
    if (c < three) return 3;
    return 5;
}

bool giftLayer::init() {
    if (!eng::Layer::init()) return false;
    // Built at once rather than on entering the stage, so a box whose layout cannot load is never
    // shown without its buttons.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kChestFile);
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setGiftBubbleNum(0);
    global->setGiftShow(false);
    dialog::addShade(this);
    ui_ = dialog::addLayout(this, kLayoutFile, kZLayout, kTouchPriority);
    if (!ui_) return false;
    auto onButton = [this](eng::Ref* sender, eng::TouchEventType type) { shopBtCallback(sender, type); };
    dialog::bind(ui_, kLayoutFile, "btn_close", kTagClose, onButton);
    dialog::bind(ui_, kLayoutFile, "btn_ADplay", kTagPlay, onButton);
    // Enough for a 32-bit int: at most eleven characters with the sign, plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", UserData::sharedUserData()->curLevel);
    dialog::setLabel(dialog::find(ui_, kLayoutFile, "AtlasLabel_level"), text);

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Widget* panel = dialog::find(ui_, kLayoutFile, "play_panel");
    // The row moves down by half of what the screen lacks in design height, and 10 more. A panel
    // at 600 on a screen 100 shorter than the design gives 600 - 50 - 10 = 540. The value is kept
    // because the burst and the gift are placed on it later.
    rowY_ = (panel ? panel->getPositionY() : 0.f) - (board::kDesignHeight - visible.height) / 2.f - 10.f;
    const float rowHeight = panel ? panel->getContentSize().height / 2.f : 0.f;
    eng::Node* holder = eng::Node::create();
    holder->setContentSize(eng::Size(visible.width, rowHeight));
    holder->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    holder->setPosition(visible.width / 2.f, rowY_);
    // The gift later takes the same tag, so refreshBtn can remove whichever of the two is there.
    addChild(holder, kZChest, kTagChest);
    if (eng::Armature* chest = eng::Armature::create("libaohe1")) {
        chest->setPosition(visible.width / 2.f, rowHeight / 2.f);
        chest->setScale(kChestScale);
        holder->addChild(chest);
        chest->getAnimation()->play("libaohe_Static");
    }
    // An invisible item over the chest row takes the taps.
    eng::Node* area = eng::Node::create();
    // Sized from the holder and not from the chest, so the row takes taps even when the chest
    // animation could not be created.
    area->setContentSize(holder->getContentSize());
    eng::MenuItemSprite* cover =
        eng::MenuItemSprite::create(area, nullptr, [this](eng::Ref* sender) { DoNothing(sender); });
    if (cover) {
        eng::Menu* menu = eng::Menu::create(cover, nullptr);
        menu->setTouchPriority(kTouchPriority);
        cover->setPosition(visible.width / 2.f, rowY_);
        addChild(menu, kZCover);
    }
    return true;
}

void giftLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Layer::onExit();
}

void giftLayer::DoNothing(eng::Ref*) {
    refreshBtn();
}

void giftLayer::refreshBtn() {
    // The flag is cleared below and set again at the end of CreateGift. Because it is static, a
    // new early return between those points would block later boxes too.
    if (!Can_click_refresh) return;
    removeChildByTag(kTagChest, true);
    // If a node with this tag is still there, no draw starts and the flag stays set for the next
    // tap.
    if (getChildByTag(kTagChest)) return;
    Can_click_refresh = false;
    SoundControl::sharedSoundControl()->playEffect("ui_open_chest", false);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    if (eng::Armature* burst = eng::Armature::create("libaohe1")) {
        burst->setPosition(visible.width / 2.f, rowY_);
        addChild(burst, kZBurst);
        // Gone when the burst has played out (its start is reported too, at the first update).
        burst->getAnimation()->setMovementEventCallFunc(
            [](eng::Armature* a, eng::MovementEventType type, const std::string&) {
                if (type != eng::MovementEventType::START) a->removeFromParent();
            });
        burst->getAnimation()->play("Lizi");
    }
    OpJni::showGiftAd();
    // The cast cuts off the fraction: a random 0.5 gives 49, which wins three bubbles on a first
    // draw. Values below 1 keep the result within 0 to 98.
    CreateGift(int(board::randomUnit() * 99.0));
}

int giftLayer::CreateGift(int c) {
    // click_time is raised only at the end, so here it counts the draws before this one. The
    // result replaces the previous gift's bubbles and is not added to them.
    const int bubbles = giftFor(c, click_time);
    GlobalData::sharedGlobalData()->setGiftBubbleNum(bubbles);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Sprite* gift = eng::Sprite::create(kGiftPictures[bubbles == 1 ? 0 : bubbles == 3 ? 1 : 2]);
    gift->setPosition(visible.width / 2.f, rowY_);
    addChild(gift, kZGift, kTagChest);
    // As a child of the gift, the shine is placed in the gift's own coordinates and goes away with
    // it on the next tap.
    if (eng::Armature* shine = eng::Armature::create("libaohe1")) {
        shine->setScale(kShineScale);
        shine->setPosition(gift->getContentSize().width * 0.82f, 30.f);
        gift->addChild(shine);
        shine->getAnimation()->play("Shuaxin");
    }
    Can_click_refresh = true;
    ++click_time;
    return bubbles;
}

void giftLayer::shopBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    eng::Widget* button = dialog::releasedButton(sender, type, dialog::kPressScale, 1.f, kPressTime);
    // handled_ is never reset, so the first released button decides and the box is not closed
    // twice.
    if (!button || handled_) return;
    handled_ = true;
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    if (button->getTag() == kTagClose) {
        closeGiftBox(this);
    } else if (button->getTag() == kTagPlay) {
        // This call may destroy the layer, so what follows it must not use members.
        closeGiftBox(this);
        eng::Director::getInstance()->replaceScene(LoadLevelLayer::scene());
    }
}

void giftLayer::closeGiftBox(eng::Ref*) {
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    removeFromParentAndCleanup(true);
}
