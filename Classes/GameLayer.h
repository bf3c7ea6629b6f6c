// The play layer: owns the board and shows the head-up display of a level (score, stars and progress,
// goal and its counter, shots left, level, booster buttons), keeps those numbers, runs the combo display
// and the boosters in play, and plays the sound cues of the game world.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "BoardConstants.h"
#include "Engine.h"

class Bubble;
class MaoQiu;
class PauseGame;
class GameScene;
class MapLayer;
class b2World;

/// One number animation of the combo display: shows the combo count on a bone of its animation.
struct COMBOFONTWITHHIT {
    int num = 0;                       // combo bound
    eng::Armature* armature = nullptr; // none when the animation is not loaded
    eng::LabelAtlas* label = nullptr;  // the number, shown in place of a bone
    std::string displayname;           // combo movement
    std::string addstr;                // written after the number
};

/// One character animation of the combo display: idles on "add", plays its combo movement in its range.
struct COMBOARMWITHHIT {
    int num = 0;                       // combo bound
    bool current = false;              // reacts only to exactly this count
    eng::Armature* armature = nullptr; // none when the animation is not loaded
    std::string displayname;           // combo movement
    bool idle = false;                 // playing "add"
    bool active = false;               // playing its combo movement
};

class GameLayer : public eng::Layer {
public:
    /// Size of the top panel when the head-up display's layout does not give one, design units.
    static constexpr eng::Size kUpPannelSize{board::kDesignWidth, 150.f};
    /// The head-up display's layout file.
    static constexpr const char* kLayoutFile = "UI/Game_UI.ExportJson";
    /// Number of in-play booster buttons.
    static constexpr int kSkillButtons = 3;
    /// Node tag of a coin shop opened from the continue panel (the panels' tags are in BoardConstants.h).
    static constexpr int kTagShopOnPlay = 1111;

    /// The play layer of the running play scene (the scene's child 41, then its child 39), or null.
    static GameLayer* getRunning();

    /// The play layer of `level` with its board in `scene`'s `world` (null when set-up fails).
    static GameLayer* create(int level, GameScene* scene, b2World* world);
    ~GameLayer() override;
    using eng::Layer::init;
    virtual bool init(int level, GameScene* scene, b2World* world);

    /// The play layer's frame: the board's frame, the start-of-level check once the board is built,
    /// then the display.
    void update(float dt) override;
    /// Touches go unchanged to the board; the answer is the board's.
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    /// Back: opens the pause dialog unless an end-of-level panel, the tutorial or the end lock is in
    /// the way (a booster purchase dialog still open goes first).
    void keyBackClicked() override;
    /// The P key: what a release on the pause button does, with the pause button's rules (nothing
    /// while the button cannot take touches).
    void pressPauseButton();
    /// Drops the notification observers when the layer leaves the stage.
    void onExit() override;

    /// Size of the top panel ("main_goal"), design units.
    eng::Size getUpPannelSize() const;
    /// Shots left.
    int getLaveBubbleNum() const { return ball_number; }
    /// Takes `n` shots (0 only refreshes): the collect check, the booster marks made final, the shot
    /// notification and sound, the label and its look.
    void reduceBubble(int n);
    /// Points of a popped bubble, times the combo count and the double-score booster; a score label
    /// rises from `position`. The bubble's text is not shown.
    void addScore(int points, const eng::Vec2& position, const std::string& tag);
    /// Bonus points (jars, hairballs), added unchanged; a big score label rises from `position`.
    void addBigScore(int points, const eng::Vec2& position);
    /// A bubble starts to pop: counts goal pieces.
    void sureRemoveBubble(Bubble* bubble);
    /// A bubble shows its removal: launches a goal piece towards the goal icon.
    void showRemoveBubble(Bubble* bubble);
    /// A landing covered a lower-zone object again: the goal counters go back by one.
    void popStarNumber();
    /// True once the goal is registered as reached.
    bool isGameWin() const { return is_win; }
    /// The hairball booster, when the board's opening has ended: two hairballs. Answers the tick.
    bool useMaoQiuTool();
    /// The clearing rules' combo count `n` after a landing; drives the combo display.
    void gameComb(int n);
    /// Builds the combo display from the configuration.
    void replaceComboBoneWithLabel();
    /// Everything has settled after the last shot (or the thrown leftovers): decides between won (the
    /// result panel or rate prompt), a continue offer and lost, once until a continue clears it.
    void gameOver();
    /// Offers a continue (continue panel or rate prompt, once per level) or, when one was offered
    /// already and `show` is set, ends the level as lost.
    void setAddBubblePannelVisible(bool show);
    /// A continue bought from the continue panel (`free`: without the 10 coins): three more shots.
    void add3Bubble(bool free);
    /// A free continue: three more shots.
    void add3Bubble1();
    /// Grants a free continue now, removing the continue panel or rate prompt.
    void GameResurrection(eng::Ref* sender);
    /// Grants a free continue 1 s from now (a watched video).
    void lateGameResurrection();
    /// Shows the result panel for the last level's outcome.
    void toWinlayer();
    /// Refreshes the continue panel's coins when it is shown.
    void refreshGold();
    /// Saves a won level: best score, best stars, and the next level unlocked.
    void saveData(int stars);
    /// Leaves for the level map.
    void gotoLevelScrollLayer(eng::Ref* sender);
    /// Plays the level again.
    void replayGameMainUi(eng::Ref* sender);
    /// Goes on to the next level (or the level map after the last one).
    void goToNextLevel(eng::Ref* sender);
    /// Starts the level's tutorial, if it has one (once the board is built).
    void allInited();
    /// Forgets the pause dialog (it is going).
    void forgetPauseDialog(PauseGame* dialog);
    /// The open pause dialog, or null.
    PauseGame* getPauseDialog() const { return pauseDialog_; }
    /// Goal pieces counted as collected (what the goal counter shows).
    int getGainGoalNum() const { return gain_goalnum; }
    /// Goal pieces the level asks for.
    int getGoalNumber() const { return goalNumber_; }
    /// The level's goal type (0 lower-zone objects, 1 bubbles of one kind, 2 gems).
    int getGoalType() const { return goalType_; }
    /// The level's goal key.
    const std::string& getGoalKey() const { return goalKey_; }
    /// True while the level is being played: false once the end of the level has decided on a panel
    /// (won, lost or a continue offer), true again when a continue is granted.
    bool getIsPlaying() const { return playing_; }
    /// Number of `gameOver` calls so far.
    int getGameOverCount() const { return gameOverCount_; }

    // ----- boosters in play -----
    /// Sets the in-use marks; marks set now are refunded, arguments set are taken; counts stored.
    void changeUseSkillFlag(bool bomb, bool fireball, bool rainbow);
    /// Clears the in-use marks without touching the counts (a shot makes the use final).
    void cleanUseSkillFlag();
    /// Touch handler of the three booster images.
    void mainUseSkillCallback(eng::Ref* sender, eng::TouchEventType type);
    /// Touch handler of the three buy buttons and the pause button.
    void mainBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// Opens the booster purchase dialog for a booster kind.
    void addBuyUi(int kind);
    /// Press feedback: 0.8 of the widget's scale while pressed.
    void scaleAction(eng::TouchEventType type, eng::Widget* target);
    /// Booster kind of button k (0 to 2).
    int getSkillKind(int k) const { return skillKinds_[k]; }
    /// Count shown on button k (0 to 2).
    int getSkillCount(int k) const { return skillCounts_[k]; }
    /// In-use mark of button k (0 bomb, 1 fireball, 2 rainbow).
    bool getSkillInUse(int k) const { return skillInUse_[k]; }
    /// Ticks of the level start dialog: hairballs, extra shots, double score.
    bool getMaoQiuTool() const { return maoQiuTool_; }
    bool getAddBubbleTool() const { return addBubbleTool_; }
    bool getDoubleScore() const { return doubleScore_; }

    // ----- what the display shows -----
    /// Stars earned by the score (0 to 3).
    int getStarNum() const;
    /// Stars that have started their flight (lit or flying in).
    int getStarsShown() const;
    /// Percent of the progress bar for the current score.
    int getProgressPercent() const;
    /// Star animations still flying.
    int getStarFlights() const { return starFlights_; }
    /// The head-up display's UI layer (null when the layout did not load).
    eng::UILayer* getUiLayer() const { return uiLayer_; }
    /// The combo display's records.
    const std::vector<COMBOFONTWITHHIT>& getComboFonts() const { return comboFonts_; }
    const std::vector<COMBOARMWITHHIT>& getComboArms() const { return comboArms_; }
    /// The remaining-shots label on the board.
    eng::LabelAtlas* getLaveLabel() const { return laveLabel_; }
    /// True once the goal counter reached the goal number and the level-complete sequence started.
    bool getGameWinStarted() const { return game_win; }
    /// True while pause and Back are blocked by the end of the level.
    bool getEndLock() const { return endLock_; }
    /// Goal pieces sent flying.
    int getLaunchedGoalNum() const { return _gain_goalnum; }

    // Sound cues of the game world.
    void musicComplete();
    void musicBubbleRemove();
    void musicShotNotRemove();
    void musicBubbleDownToBucket();
    void musicShotLaveBubble();
    void musicGemBreak();
    void musicRockRemove();
    void musicLightBubbleSpark();
    void musicFireEndBubbleSpark();
    void musicBlackHoleBlast();
    void musicCollideMao(MaoQiu* hairball);
    void musicCollodeBucket();
    void musicBubbleHitWall();
    void musicSwitchBubble();
    void musicStarBegin();
    void musicBombExplode();
    void musicFlameBubble();
    void musicMaoRemove() {}
    void musicBubbleDropInBlackHole() {}

    MapLayer* getMapLayer() const { return board_; }
    int getScore() const { return score; }
    int getComboCount() const { return comboCount_; }
    int getSignGainGoal() const { return sign_gain_goal; }

protected:
    GameLayer() = default;
    // Plays one effect by name.
    void effect(const char* name);

    // ----- the display -----
    void initUi();
    void getUiParam();
    void refreshShow();
    void setScoreString();
    void setStarShow();
    void setGoalState();
    void setSkillShow();
    void createStarArm(eng::Armature* star, int k);
    void makeScoreLabel(int points, const eng::Vec2& position, int factor, bool big);
    eng::Vec2 getStarPosition(int k) const;
    eng::Vec2 getTargetPosition() const;
    static std::string intToString(int value);
    // A widget of the layout by name (null, with one warning, when a required one is missing).
    eng::Widget* widget(const char* name, bool required = true);

    // ----- goal pieces -----
    void launchGoalPiece(const eng::Vec2& from);
    void goalPieceArrived(eng::Node* node);
    void addGainGoalNumber(int a);
    void checkGameCollect();
    // Opens the pause dialog over the play layer.
    void openPauseDialog();
    // True while the pause dialog may not open: a panel, the tutorial or the end lock.
    bool pauseBlocked() const;
    // Adds an end-of-level panel at the panels' drawing order.
    void addPanel(eng::Node* panel, int tag);
    // Replaces the running scene as the loading interstitial will: the level map when the shared
    // state's giftOrGame is set, else the play scene of the current level.
    void leaveLevel();
    // Shifts x to the field on wide screens.
    eng::Vec2 toField(const eng::Vec2& p) const;

    GameScene* scene_ = nullptr;
    b2World* world_ = nullptr;
    MapLayer* board_ = nullptr;
    int level_ = 0;
    int score = 0;
    std::array<int, 3> starScore_{};
    std::array<bool, 3> starShown_{};
    int starFlights_ = 0;
    std::array<eng::Armature*, 3> starArms_{};
    int ball_number = 0;
    int goalType_ = 0;
    int goalNumber_ = 0;
    std::string goalKey_;
    std::string goalArmature_;
    std::string goalPicture_;
    float goalPictureScale_ = 1.f;
    float goalPieceScale_ = 1.f;
    std::string goalFly_;
    std::string goalCollect_;
    std::string goalFigure_; // the goal figure's own animation, used when the goal animation cannot fly
    int _gain_goalnum = 0;
    int gain_goalnum = 0;
    int sign_gain_goal = 0;
    bool game_win = false;
    bool is_win = false;
    bool all_inited = false;
    bool used_gameover_but_goalarm_fly = false;
    bool used_gameover = false;
    bool use_complate = false;
    bool endLock_ = false;
    bool leaving_ = false;
    PauseGame* pauseDialog_ = nullptr;
    int comboCount_ = 0;
    bool playing_ = true;
    int gameOverCount_ = 0;

    // Boosters.
    bool maoQiuTool_ = false;
    bool addBubbleTool_ = false;
    bool doubleScore_ = false;
    std::array<int, kSkillButtons> skillKinds_{};
    std::array<int, kSkillButtons> skillCounts_{};
    std::array<bool, kSkillButtons> skillInUse_{};
    eng::Node* purchaseDialog_ = nullptr;
    float pressedScale_ = 1.f; // scale of the pressed widget before its feedback

    // The display.
    eng::UILayer* uiLayer_ = nullptr;
    eng::AtlasLabel* scoreLabel_ = nullptr;
    eng::ProgressBar* progressBar_ = nullptr;
    std::array<eng::Widget*, 3> starSlots_{};
    eng::Widget* goalPanel_ = nullptr;
    eng::ImageView* goalPic_ = nullptr;
    eng::AtlasLabel* goalCounter_ = nullptr;
    std::array<eng::ImageView*, kSkillButtons> skillPics_{};
    std::array<eng::Widget*, kSkillButtons> skillBadges_{};
    std::array<eng::AtlasLabel*, kSkillButtons> skillNumbers_{};
    std::array<eng::Button*, kSkillButtons> skillBuyButtons_{};
    eng::LabelAtlas* laveLabel_ = nullptr;
    std::vector<COMBOFONTWITHHIT> comboFonts_;
    std::vector<COMBOARMWITHHIT> comboArms_;
    std::string shownGoalPicture_;
};
