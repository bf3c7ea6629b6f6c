// The rate prompt: asks the player to rate the game in the store, at the end of a level in place of the
// result panel or of the continue offer; rating after a lost level grants the continue.
#pragma once

#include "Engine.h"

class RateLayer : public eng::Layer {
public:
    /// The layout file of the prompt.
    static constexpr const char* kLayoutFile = "UI/Rate_UI.ExportJson";
    /// Button tags.
    static constexpr int kTagRate = 55;
    static constexpr int kTagClose = 56;

    /// A new rate prompt.
    static RateLayer* create();
    /// Builds the prompt when it enters the stage (its layout, its buttons, the won or lost text).
    void onEnter() override;
    void onExit() override;

    /// Touch handler of the two buttons.
    void mainBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// What a released button does: rate (the store page, then the outcome 1 s later) or close.
    void normalCallback(int tag);
    /// True while a press is being answered.
    bool isBusy() const { return busy_; }

protected:
    RateLayer() = default;
    // The outcome after rating: the result panel after a win, the continue after a loss.
    void closeWithOutcome();

    eng::UILayer* ui_ = nullptr;
    bool busy_ = false;
    bool built_ = false;
};
