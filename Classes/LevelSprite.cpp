/*
 * Builds one level's button for the map as a menu holding a single item. The player's unlocked
 * level decides between a disabled item with a lock picture and an open one whose normal and
 * pressed pictures both carry the level number, stars and best-known score from UserData. Pieces
 * are placed as shares of the picture's size, so they follow a change of artwork, except for the
 * fixed step between stars.
 */
#include "LevelSprite.h"

#include <cstdio>

#include "MenuEx.h"
#include "UIUtil.h"
#include "UiConfig.h"
#include "UserData.h"

namespace {

constexpr const char* kLocked = "UI/UI/level/level_lock.png";
constexpr const char* kUnlocked = "UI/UI/level/level_unlock.png";
constexpr const char* kGoldStar = "UI/UI/level/level_star1.png";
constexpr const char* kGreyStar = "UI/UI/level/level_star2.png";
constexpr const char* kNumberFont = "UI/UI/font/guankashu_01.png";
constexpr int kNumberGlyphW = 48, kNumberGlyphH = 43;
constexpr const char* kScoreFont = "UI/UI/font/font_item_coin.png";
constexpr int kScoreGlyphW = 25, kScoreGlyphH = 28;
constexpr float kButtonScale = 0.9f;
// Where the pieces sit on a button, as shares of its size; the stars 70 units apart.
constexpr float kStarX = 0.7f, kStarStep = 70.f;
constexpr float kNumberX = 0.13f, kNumberY = 0.45f;
constexpr float kScoreX = 0.4f, kScoreY = 0.4f;

// Three stars are added whatever the result, the first ones gold: 2 gives gold, gold, grey, and 0
// gives three grey ones. On a picture 200 wide they stand at x 140, 210 and 280.
void addStars(eng::Node* picture, int gold) {
    const eng::Size size = picture->getContentSize();
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* star = eng::Sprite::create(i < gold ? kGoldStar : kGreyStar);
        star->setPosition(size.width * kStarX + kStarStep * float(i), size.height / 2.f);
        picture->addChild(star);
    }
}

} // namespace

void LevelSprite::decorate(eng::Node* picture, int level, int stars, float labelScale, float scoreScale) {
    addStars(picture, stars);
    const eng::Size size = picture->getContentSize();
    char text[16];
    std::snprintf(text, sizeof text, "%d", level);
    // The font picture is a strip of equal cells starting at '0', so the glyph size must match its
    // cells or digits are cut in the wrong places.
    if (eng::LabelAtlas* number =
            eng::LabelAtlas::create(text, kNumberFont, kNumberGlyphW, kNumberGlyphH, '0')) {
        number->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        number->setPosition(size.width * kNumberX, size.height * kNumberY);
        number->setScale(labelScale);
        picture->addChild(number);
    }
    std::snprintf(text, sizeof text, "%d", UserData::sharedUserData()->GetLevelScore(level));
    if (eng::LabelAtlas* score = eng::LabelAtlas::create(text, kScoreFont, kScoreGlyphW, kScoreGlyphH, '0')) {
        score->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        score->setPosition(size.width * kScoreX, size.height * kScoreY);
        score->setScale(scoreScale);
        picture->addChild(score);
    }
}

eng::Node* LevelSprite::create(int level, std::function<void(eng::Ref*)> handler) {
    UserData* user = UserData::sharedUserData();
    const int unlocked = user->GetUnlockLevel();
    // The unlocked level itself is open: with 5 unlocked, level 5 can be played and level 6 is
    // locked.
    const bool locked = level > unlocked;
    const char* file = locked ? kLocked : kUnlocked;
    eng::Sprite* normal = eng::Sprite::create(file);
    // The same file is loaded into a second sprite because a node can have only one parent.
    eng::Sprite* pressed = eng::Sprite::create(file);
    if (!normal || !pressed) return nullptr;
    UIUtil* util = UIUtil::sharedUIUtil();
    eng::MenuItemSprite* item = locked
                                    ? util->createMenuItemSprite(normal, pressed, std::move(handler))
                                    : util->createMenuItemSpriteBySprite(normal, pressed, std::move(handler));
    if (!item) return nullptr;
    const float visibleWidth = eng::Director::getInstance()->getVisibleSize().width;
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    item->setPosition(visibleWidth / 2.f, 0.f);
    // The tag carries the level, so it can be got back by subtracting kTagFirst.
    item->setTag(kTagFirst + level);
    item->setScale(kButtonScale);

    if (locked) {
        item->setEnabled(false);
        // The last level keeps its surprise: no stars under the lock.
        if (level != UiConfig::getInstance()->levelCount) addStars(item, 0);
    } else {
        const int stars = user->GetLevelStarNum(level);
        // Each picture needs its own set of pieces, as the item shows one picture at a time. The
        // pressed one gets a smaller number and score, which adds to the press effect.
        decorate(normal, level, stars, 0.9f, 1.f);
        decorate(pressed, level, stars, 0.8f, 0.8f);
    }

    MenuEx* menu = MenuEx::create();
    if (!menu) return nullptr;
    // A menu stands at the row's origin; its anchor is not used for placing (as for every layer).
    menu->setPosition(0.f, 0.f);
    menu->setTouchPriority(kMenuTouchPriority);
    menu->addChild(item);
    return menu;
}
