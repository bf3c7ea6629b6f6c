// The level map: one button per level in a list the player scrolls, over the map's pages, with the
// coins and free-coin offers in a top bar. Picking a level starts it.
#pragma once

#include "Engine.h"

class MainScene;
class UiDelegate;

class ScrollLevelLayer : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    /// The top bar's layout file.
    static constexpr const char* kLayoutFile = "UI/Level_UI.ExportJson";
    /// Node tag of the map in the menu scene.
    static constexpr int kTag = 40;
    /// Tags of the top bar's buttons (the menu scene acts on them).
    static constexpr int kTagBack = 1981;
    static constexpr int kTagCoins = 199982;
    /// Unscaled row height and list height (six rows), design units.
    static constexpr float kRowHeight = 155.f;
    static constexpr float kListHeight = 930.f;

    /// The map, built (null when set-up fails).
    static ScrollLevelLayer* create();
    bool init() override;
    ~ScrollLevelLayer() override;

    /// The menu scene the map belongs to.
    void setMainScene(MainScene* scene) { mainScene_ = scene; }
    /// Who hears the top bar's buttons.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    /// Opens the level start dialog of the current level over the map.
    void addSelectedLayer();
    /// The level start dialog while it is open, or null.
    eng::Node* getSelectedDialog() const;
    /// Closes the level start dialog when it is open; true when it closed one.
    bool closelayer(eng::Ref* sender);

    // The list's rows.
    unsigned numberOfRows(eng::TableView* table) override;
    eng::Size rowSize(eng::TableView* table, unsigned row) override;
    eng::TableViewCell* cellForRow(eng::TableView* table, unsigned row) override;
    /// The pages behind the list follow its content.
    void tableViewDidScroll(eng::TableView* table) override;

    /// A level button was pressed: it becomes the current level and its start dialog opens.
    void onPlay(eng::Ref* sender);
    /// Starts the current level through the loading interstitial (the gift box first above level 5).
    void goToMainScene(eng::Ref* sender);
    /// The same, from a one-shot timer.
    void showGift(float dt);
    /// Touch handler of the top bar's buttons.
    void btCalback(eng::Ref* sender, eng::TouchEventType type);
    /// Press feedback of the top bar's buttons.
    void scaleAction(eng::TouchEventType type, eng::Widget* widget);
    /// Coins and the free-coin offers.
    void refreshShow();
    /// A coin pack arrived: the coin animation (when no object came with it), then the coins.
    void refreshShow(eng::Ref* sender);
    /// Only the coins.
    void refreshShow2();
    /// The booster purchase dialog closed: refresh and open the level start dialog again.
    void redisplaySelectedUi(eng::Ref* sender);
    /// The level start dialog asks for boosters: refresh and open the booster purchase dialog.
    void buySkill(eng::Ref* sender);

    void onEnter() override;
    void onExit() override;

    /// The vertical scale of the list's geometry.
    static float listScale();
    /// The list view.
    eng::TableView* getTableView() const { return table_; }
    /// The content offset the map opens with for the current or unlocked level.
    static float initialOffset(int level, int rows);

protected:
    ScrollLevelLayer() = default;
    // The map's page pictures behind the list, one per eight rows.
    void buildPages();

    MainScene* mainScene_ = nullptr;
    UiDelegate* delegate_ = nullptr;
    eng::UILayer* ui_ = nullptr;
    eng::TableView* table_ = nullptr;
    eng::Node* pages_ = nullptr;
    eng::AtlasLabel* coinLabel_ = nullptr;
    eng::Widget* backButton_ = nullptr;
    eng::Widget* coinsButton_ = nullptr;
    eng::Widget* freeCoinsButton_ = nullptr;
    eng::Widget* addMarker_ = nullptr;
    eng::RefPtr<eng::Node> selectedDialog_;
    bool leaving_ = false;
};
