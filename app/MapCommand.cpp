/*
 * Finds a level's button for the script's press command by going from the running scene through
 * the menu layer and its level map to the list, then searching the list's nodes by tag.
 */
#include "MapCommand.h"

#include "Engine.h"
#include "LevelSprite.h"
#include "MainScene.h"
#include "ScrollLevelLayer.h"

namespace app {

namespace {

// The node tagged `tag` below `node`, or null.
eng::Node* findTagged(eng::Node* node, int tag) {
    if (node->getTag() == tag) return node;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findTagged(child, tag)) return found;
    return nullptr;
}

} // namespace

bool levelButtonCentre(int level, eng::Vec2& centre) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto* menu = scene ? dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kLayerTag)) : nullptr;
    ScrollLevelLayer* map = menu ? menu->getLevelMap() : nullptr;
    eng::TableView* table = map ? map->getTableView() : nullptr;
    // A missing scene, menu, map or list each leaves null here, so one test covers the whole
    // chain.
    if (!table) return false;
    eng::Node* button = findTagged(table, LevelSprite::kTagFirst + level);
    if (!button) return false;
    const eng::Size size = button->getContentSize();
    // This is written before the visibility test, so a caller may use `centre` only when the
    // result is true.
    centre = button->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
    // Only a button the player can see: its centre inside the list's view.
    const eng::Vec2 origin = table->convertToWorldSpace(eng::Vec2());
    const eng::Size view = table->getViewSize();
    return centre.x >= origin.x && centre.x <= origin.x + view.width && centre.y >= origin.y &&
           centre.y <= origin.y + view.height;
}

} // namespace app
