#pragma once
// The rating prompt: five stars and a button to the store's review page. It is offered
// once per installation ("GameRateShow" in the protected preference store is set before it
// opens), after a level-end window closes.
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

class GameRateWindow : public UIWindowOf<GameRateWindow> {
  public:
    static constexpr const char* kName = "GameRateWindow";
    static constexpr const char* GameRateShow = "GameRateShow";
    static constexpr int kStars = 5;

    std::vector<eng::Handle<eng::GameObject>> stars;      // the star buttons
    std::vector<eng::Handle<eng::GameObject>> starfulls;  // each star's filled look
    eng::Handle<eng::GameObject> btnOk, btnClose;
    int score = 0;

    // Opens the prompt unless it was shown before (or a reviewed build asks not to);
    // whether it opened.
    static bool TryShow();
    // Marks the prompt shown, closes one still open and opens a new one.
    static GameRateWindow* Show();
    // Whether "GameRateShow" is set (a value that is not a number reads as not set).
    static bool WasShown();

    // Star i (0 to 4): fills stars 0 to i.
    void clickStar(int i);
    void callOk();
    void callClose();

    void OnShow() override;
    void OnClose() override {}
    const char* TypeName() const override { return "GameRateWindow"; }
    Role role() const override { return Role::Popup; }
};
