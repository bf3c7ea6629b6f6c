// The result panel at the end of a level: the won layout with its stars and score, or the lost one;
// menu, restart and (won) next level.
#pragma once

#include <functional>

#include "Engine.h"

class GameResult : public eng::Layer {
public:
    /// Layout files of the won and the lost panel, and the star animation of the won one.
    static constexpr const char* kWinLayout = "UI/Win_UI.ExportJson";
    static constexpr const char* kLoseLayout = "UI/Lose_UI.ExportJson";
    static constexpr const char* kStarFile = "UI/GoalPic/win_star/win_star.ExportJson";
    /// Button tags.
    static constexpr int kTagMenu = 20001;
    static constexpr int kTagRestart = 20002;
    static constexpr int kTagNext = 20003;

    /// The panel for the last level's outcome (won or lost, from the shared state); null when its layout
    /// does not load.
    static GameResult* create();
    ~GameResult() override;
    bool init() override;
    /// Reports the level finished or failed.
    void onEnter() override;
    /// Plays the entry animations, the stars of a won level one by one.
    void onEnterTransitionDidFinish() override;
    /// Gives the music back its switch if the panel goes without a press.
    void onExit() override;

    /// Touch handler of the buttons.
    void mainBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// True for the won layout.
    bool isWon() const { return won_; }
    /// Stars shown (won layout).
    int getStars() const { return stars_; }

protected:
    GameResult() = default;
    const char* layoutFile() const { return won_ ? kWinLayout : kLoseLayout; }
    // One star of the won panel lights up with its sound.
    void lightStar(int k);

    eng::UILayer* ui_ = nullptr;
    bool savedMusicOn_ = true;
    bool won_ = false;
    int stars_ = 0;
    int pressedTag_ = -1;
    bool closing_ = false;
    float panelShift_ = 0.f;
    float panelY_ = 0.f; // d: the panel's height on screen, design units
    std::function<void()> entryDone_;
    std::function<void()> starsDone_;
    std::function<void()> onDone_;
    std::function<void()> exitDone_;
};
