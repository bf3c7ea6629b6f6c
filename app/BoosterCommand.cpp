/*
 * Lets a script press an in-play booster button and sets the player's booster stock. useBooster
 * sends an ordinary touch through the dispatcher and then reads the result back from GameLayer,
 * while stockBoosters writes to GlobalData without needing a running board.
 */
#include "BoosterCommand.h"

#include "Engine.h"
#include "GameLayer.h"
#include "GlobalData.h"
#include "MapLayer.h"
#include "PlayState.h"
#include "UiConfig.h"

namespace app {

namespace {

// The in-play booster buttons' widgets, in the order of kButtonBoosters.
constexpr const char* kButtonWidgets[GameLayer::kSkillButtons] = {"main_skill1_pic", "main_skill2_pic",
                                                                  "main_skill3_pic"};

} // namespace

bool useBooster(const std::string& name) {
    MapLayer* board = runningBoard();
    GameLayer* layer = board ? board->getGameLayer() : nullptr;
    if (!layer || !layer->getUiLayer()) return false;
    for (int k = 0; k < GameLayer::kSkillButtons; ++k) {
        // k indexes the booster names, the widget names and the skill slots alike, so the three
        // orders must match.
        if (name != kButtonBoosters[k]) continue;
        eng::Widget* button = layer->getUiLayer()->getWidgetByName(kButtonWidgets[k]);
        if (!button) return false;
        // A press as a finger makes it: the button itself decides whether the board takes it now.
        const eng::Size size = button->getContentSize();
        const eng::Vec2 centre = button->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        // Both calls use the same touch id and point, which makes one press without a drag.
        touches->touchBegan(0, centre);
        touches->touchEnded(0, centre);
        return layer->getSkillInUse(k);
    }
    return false;
}

void stockBoosters(int count) {
    const SKILLSLOTS& slots = UiConfig::getInstance()->mainskill;
    // The kinds come from the button configuration, so the stock matches the buttons whichever
    // kinds they are set to.
    for (int kind : {slots.first, slots.second, slots.three})
        GlobalData::sharedGlobalData()->SetXXSkillNum(kind, count);
    if (eng::KeyValueStore* store = eng::KeyValueStore::getInstance()) store->flush();
}

} // namespace app
