/*
 * Shows the level list over scrolling page pictures and takes the player from a level button to
 * the loading scene. The table pulls its rows through the data source methods and reports
 * scrolling, which moves the pages along. A press stores the level in UserData and opens the start
 * dialog; a play message then leads to goToMainScene, which reads the stored level, so it has to
 * be set first. Messages are heard from onEnter until onExit. Row, page and offset heights go
 * through listScale, so they stay in step.
 */
#include "ScrollLevelLayer.h"

#include <algorithm>
#include <cstdio>

#include "BoardConstants.h"
#include "DialogSupport.h"
#include "GameScene.h"
#include "GlobalData.h"
#include "ItemLayer.h"
#include "LevelData.h"
#include "LevelMapData.h"
#include "LevelSelected.h"
#include "LevelSprite.h"
#include "LoadLevelLayer.h"
#include "MainScene.h"
#include "OpJni.h"
#include "SaveNotice.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UiDelegate.h"
#include "UserData.h"
#include "giftLayer.h"

namespace {

constexpr const char* kBackground = "UI/UI/bg/bg_Level.jpg";
// Drawing orders over the map.
constexpr int kZTopBar = 15;
// Above the top bar (15) and the purchase dialog (20), so neither covers the coins.
constexpr int kZCoinAnimation = 1000;
constexpr int kZPurchaseDialog = 20;
// The gift box comes before every level above this one.
constexpr int kGiftFromLevel = 5;
// The map opens the gift box this long after it has been built, seconds.
constexpr float kGiftDelay = 0.3f;
// Press feedback of the top bar: the coin buttons shrink further than the back button.
constexpr float kCoinsPressScale = 0.6f;
// The coin buttons rest at 0.8, not 1, so a release has to bring them back to this size.
constexpr float kCoinsRestScale = 0.8f;
constexpr float kPressTime = 0.03f;
// Map pages: eight rows show one page picture (the pages tile in any order).
constexpr unsigned kRowsPerPage = 8;

// The close button's shop_close_msg from ShopGame is not among them, so closing the shop that way
// refreshes nothing here.
constexpr const char* kPackMessages[] = {"shop_999_msg", "shop_499_msg", "shop_1999_msg", "shop_099_msg",
                                         "shop_4999_msg"};

} // namespace

ScrollLevelLayer* ScrollLevelLayer::create() {
    return eng::initAutoreleased(new ScrollLevelLayer);
}

// The observers' callbacks hold a plain pointer to the map, so none may outlive it. onExit removes
// them too; this covers a map destroyed without that call.
ScrollLevelLayer::~ScrollLevelLayer() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

// Outside fixed-height mode the scale compares the screen's width-to-height ratio with 9:16. A 720
// by 1280 view gives 0.5625 / 0.5625 = 1 and a 768 by 1024 view 0.5625 / 0.75 = 0.75, so wider
// screens get flatter rows.
float ScrollLevelLayer::listScale() {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    if (GlobalData::sharedGlobalData()->getFixedHeightMode()) return board::kDesignHeight / visible.height;
    return 0.5625f / (visible.width / visible.height);
}

// The offset grows by one scaled row per level and is held at both ends. With 20 rows at scale 1,
// levels 1 to 3 give 930 - 3100 + 77.5 = -2092.5, level 10 gives -7 * 155 + 77.5 = -1007.5, and
// levels from 17 up give 77.5.
float ScrollLevelLayer::initialOffset(int level, int rows) {
    const float s = listScale();
    const float half = kRowHeight * s / 2.f;
    if (level < 4) return (kListHeight - kRowHeight * float(rows)) * s + half;
    if (level < rows - 2) return float(level - rows + 3) * kRowHeight * s + half;
    return half;
}

bool ScrollLevelLayer::init() {
    if (!eng::Layer::init()) return false;
    GlobalData* global = GlobalData::sharedGlobalData();
    LevelMapData::ShareLevelMapData()->initData(global->getLevelPointFilePath());
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float s = listScale();

    eng::Sprite* background = dialog::screenBackground(kBackground);
    addChild(background);

    // The map's pages behind the list: they scroll with it and fill the screen around it.
    pages_ = eng::Node::create();
    // Added before the table, so it is drawn behind the rows, and created before it, so a scroll
    // callback during set-up finds it.
    addChild(pages_);
    table_ = eng::TableView::create(this, eng::Size(visible.width, kListHeight * s));
    if (!table_) return false;
    table_->setDelegate(this);
    table_->setPosition(0.f, visible.height / 2.f - kListHeight * s / 2.f);
    addChild(table_);
    table_->reloadData();
    UserData* user = UserData::sharedUserData();
    // A current level of 0 falls back to the unlocked level.
    const int level = user->curLevel != 0 ? user->curLevel : user->GetUnlockLevel();
    buildPages();
    table_->setContentOffset(eng::Vec2(0.f, initialOffset(level, int(numberOfRows(table_)))), false);
    // Called by hand so the pages stand in the right place from the start, whether or not setting
    // the offset reported a scroll.
    tableViewDidScroll(table_);

    ui_ = dialog::addLayout(this, kLayoutFile, kZTopBar, -1);
    auto onButton = [this](eng::Ref* sender, eng::TouchEventType type) { btCalback(sender, type); };
    auto button = [&](const char* widgetName, int tag) {
        return dialog::bind(ui_, kLayoutFile, widgetName, tag, onButton);
    };
    coinsButton_ = button("btn_coins", kTagCoins);
    addMarker_ = dialog::find(ui_, kLayoutFile, "btn_add");
    backButton_ = button("btn_back", kTagBack);
    coinLabel_ = dynamic_cast<eng::AtlasLabel*>(dialog::find(ui_, kLayoutFile, "AtlasLabel_coins"));
    // Shares the coins tag, so the delegate gets the same tag from both buttons and both use the
    // coin press scales.
    freeCoinsButton_ = button("btn_FreeCoins", kTagCoins);
    refreshShow();

    // The delayed call goes through goToMainScene with the stored level: above level 5 it opens
    // the gift box, up to level 5 it starts the level itself.
    if (global->getGiftShow()) scheduleOnce([this](float dt) { showGift(dt); }, kGiftDelay, "showGift");
    setTouchEnabled(true);
    setTag(kTag);
    return true;
}

unsigned ScrollLevelLayer::numberOfRows(eng::TableView*) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // row count.
    return unsigned(std::max(0, UiConfig::getInstance()->levelCount));
}

eng::Size ScrollLevelLayer::rowSize(eng::TableView*, unsigned) {
    return eng::Size(board::kDesignWidth, kRowHeight * listScale());
}

// Each page covers eight rows, 8 * 155 = 1240 units at scale 1. With 20 rows, first takes 0, 8 and
// 16, so three pages cover 24 rows and the last one reaches past the end of the list.
void ScrollLevelLayer::buildPages() {
    UiConfig* config = UiConfig::getInstance();
    const int pages = int(config->scrollviewbg.size());
    const unsigned rows = numberOfRows(table_);
    if (pages == 0 || rows == 0) return;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float pageHeight = kRowHeight * listScale() * float(kRowsPerPage);
    for (unsigned first = 0, n = 0; first < rows; first += kRowsPerPage, ++n) {
        // Picture numbers start at 1 and wrap: with three pictures, n = 0 to 3 asks for 1, 2, 3
        // and 1 again.
        eng::Sprite* page = eng::Sprite::create(config->getScrollViewBg(int(n) % pages + 1));
        // An empty size would mean a division by zero below. The page is skipped, but n still
        // advances, so later pages keep their places.
        const eng::Size size = page->getContentSize();
        if (size.width <= 0.f || size.height <= 0.f) continue;
        // Hung from the top of the content, one page per eight rows, in the configuration's order.
        page->setAnchorPoint(eng::Vec2(0.f, 1.f));
        // Width and height are stretched separately, so a picture fills its eight rows whatever
        // its proportions.
        page->setScale(visible.width / size.width, pageHeight / size.height);
        page->setPosition(0.f, -pageHeight * float(n));
        pages_->addChild(page);
    }
}

void ScrollLevelLayer::tableViewDidScroll(eng::TableView* table) {
    // The pages hang from the top of the list's content and follow it as it scrolls.
    if (!pages_ || !table) return;
    // The top of the content lies at the offset plus the full height. At scale 1, 20 rows and an
    // offset of -2092.5 put it 3100 - 2092.5 = 1007.5 above the table's origin.
    const float contentHeight = kRowHeight * listScale() * float(numberOfRows(table));
    pages_->setPosition(table->getPositionX(),
                        table->getPositionY() + table->getContentOffset().y + contentHeight);
}

eng::TableViewCell* ScrollLevelLayer::cellForRow(eng::TableView* table, unsigned row) {
    // A reused cell still holds the button of the row it showed before, so it is emptied first.
    // Row 0 then gets the button of level 1.
    eng::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = eng::TableViewCell::create();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    cell->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    cell->setContentSize(eng::Size(visible.width, kRowHeight * listScale()));
    if (eng::Node* button = LevelSprite::create(int(row) + 1, [this](eng::Ref* sender) { onPlay(sender); }))
        cell->addChild(button);
    return cell;
}

void ScrollLevelLayer::onPlay(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item || leaving_) return;
    // Stored before the dialog opens, because goToMainScene is given no level and reads this one.
    UserData::sharedUserData()->curLevel = item->getTag() - LevelSprite::kTagFirst;
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    // The level start dialog comes first, so the boosters can be ticked before every level; its start
    // button goes on as below.
    if (getSelectedDialog()) return;
    addSelectedLayer();
    // When no dialog could be made, the level goes ahead without one.
    if (!getSelectedDialog()) goToMainScene(sender);
}

void ScrollLevelLayer::goToMainScene(eng::Ref*) {
    const int level = UserData::sharedUserData()->curLevel;
    // A level that cannot be played keeps the player on the map, told why.
    const std::string problem = LevelData::checkLevel(level);
    if (!problem.empty()) {
        char text[64];
        std::snprintf(text, sizeof text, "Level %d cannot be played", level);
        eng::logWarning("level %d cannot be played: %s", level, problem.c_str());
        SaveNotice::showStrip("level_notice", text);
        return;
    }
    // The gift box before levels above 5 and the loading interstitial arrive with the menu dialogs;
    // until then the level starts at once.
    if (level > kGiftFromLevel) {
        // The gift box first; its play button leaves through the interstitial.
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        // A call that finds no gift box opens one and stops; a call that finds it open stops
        // below. Level 6 therefore goes on from here only without a running scene or when the box
        // cannot be created, while level 5 skips this block.
        if (scene && !scene->getChildByTag(giftLayer::kTag))
            if (giftLayer* gift = giftLayer::create()) {
                scene->addChild(gift, giftLayer::kZOrder, giftLayer::kTag);
                return;
            }
        if (scene && scene->getChildByTag(giftLayer::kTag)) return;
    }
    // From here on onPlay ignores the level buttons, so a late press cannot change the stored
    // level.
    leaving_ = true;
    GlobalData::sharedGlobalData()->setGiftOrGame(false);
    eng::Director::getInstance()->replaceScene(LoadLevelLayer::scene());
}

void ScrollLevelLayer::showGift(float) {
    goToMainScene(this);
}

// A cancelled touch returns the button to its rest size just as a release does, only without the
// click; otherwise it would stay shrunk.
void ScrollLevelLayer::scaleAction(eng::TouchEventType type, eng::Widget* widget) {
    if (!widget) return;
    const bool coins = widget->getTag() == kTagCoins;
    if (type == eng::TouchEventType::BEGAN) {
        widget->runAction(eng::ScaleTo::create(kPressTime, coins ? kCoinsPressScale : dialog::kPressScale));
    } else if (type == eng::TouchEventType::ENDED || type == eng::TouchEventType::CANCELED) {
        if (type == eng::TouchEventType::ENDED) SoundControl::sharedSoundControl()->playEffect("btn", false);
        widget->runAction(eng::ScaleTo::create(kPressTime, coins ? kCoinsRestScale : 1.f));
    }
}

void ScrollLevelLayer::btCalback(eng::Ref* sender, eng::TouchEventType type) {
    auto* widget = dynamic_cast<eng::Widget*>(sender);
    scaleAction(type, widget);
    // Presses and cancels end here, after their animation. Without a delegate, releasing either
    // kind of button removes the map.
    if (type != eng::TouchEventType::ENDED || !widget) return;
    if (delegate_)
        delegate_->removeThisNode(widget->getTag(), this);
    else
        removeFromParentAndCleanup(true);
}

void ScrollLevelLayer::refreshShow() {
    refreshShow2();
    if (OpJni::callIsVideoReady() || OpJni::hasOffer()) {
        if (addMarker_) addMarker_->setVisible(true);
        if (coinsButton_) coinsButton_->setEnabled(true);
    } else {
        // With neither a video nor an offer, the coins button is not hidden, it only stops
        // reacting.
        if (freeCoinsButton_) {
            freeCoinsButton_->setVisible(false);
            freeCoinsButton_->setEnabled(false);
        }
        if (addMarker_) addMarker_->setVisible(false);
        if (coinsButton_) coinsButton_->setEnabled(false);
    }
}

// ShopGame posts the pack messages with its ShopMessageValue as it closes, so that sender only
// refreshes the bar; a null sender plays the animation as well.
void ScrollLevelLayer::refreshShow(eng::Ref* sender) {
    if (!sender) {
        if (eng::Armature* coin = eng::Armature::create("coin")) {
            const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
            coin->setPosition(visible.width / 2.f, visible.height);
            addChild(coin, kZCoinAnimation);
            coin->getAnimation()->play("coin_add");
        }
    }
    refreshShow();
}

void ScrollLevelLayer::refreshShow2() {
    if (!coinLabel_) return;
    char text[16];
    // Negative gold shows as 0. The largest int has 10 digits, so 16 characters are enough.
    std::snprintf(text, sizeof text, "%d", std::max(0, GlobalData::sharedGlobalData()->GetUserGold()));
    coinLabel_->setStringValue(text);
}

void ScrollLevelLayer::addSelectedLayer() {
    LevelSelected* dialog = LevelSelected::create();
    if (!dialog) return;
    dialog->setMainScene(mainScene_);
    addChild(dialog, LevelSelected::kZOrder);
    // The counted reference keeps the dialog alive after it leaves the tree, so getSelectedDialog
    // can still ask for its parent.
    selectedDialog_ = dialog;
}

eng::Node* ScrollLevelLayer::getSelectedDialog() const {
    // A dialog that removed itself (start, buy) is no longer open.
    return selectedDialog_ && selectedDialog_->getParent() == this ? selectedDialog_.get() : nullptr;
}

bool ScrollLevelLayer::closelayer(eng::Ref*) {
    eng::Node* dialog = getSelectedDialog();
    // Dropping the reference first is fine for the plain pointer: getSelectedDialog has just
    // checked that the dialog is a child of the map, and the map still holds it until the removal
    // below.
    selectedDialog_ = nullptr;
    if (!dialog) return false;
    dialog->removeFromParentAndCleanup(true);
    return true;
}

void ScrollLevelLayer::redisplaySelectedUi(eng::Ref*) {
    refreshShow();
    addSelectedLayer();
}

void ScrollLevelLayer::buySkill(eng::Ref*) {
    refreshShow();
    if (ItemLayer* dialog = ItemLayer::create()) addChild(dialog, kZPurchaseDialog);
}

void ScrollLevelLayer::onEnter() {
    eng::Layer::onEnter();
    eng::NotificationCenter& centre = eng::NotificationCenter::getInstance();
    // All observers are registered under this map, so the single removal in onExit takes them back
    // and the next onEnter adds them anew without doubles.
    centre.addObserver(this, "selected_play_msg", [this](eng::Ref* sender) { goToMainScene(sender); });
    centre.addObserver(this, "selected_addskill_msg", [this](eng::Ref* sender) { buySkill(sender); });
    centre.addObserver(this, "buy_xn_nnn_msg", [this](eng::Ref* sender) { redisplaySelectedUi(sender); });
    for (const char* message : kPackMessages)
        centre.addObserver(this, message, [this](eng::Ref* sender) { refreshShow(sender); });
}

void ScrollLevelLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    // Empties the shared caches, not just the map's own entries, so code that counts on a cached
    // layout or texture across this call has to load it again.
    eng::LayoutReader::getInstance().purge();
    eng::TextureCache::getInstance().removeAllTextures();
    eng::Layer::onExit();
}
