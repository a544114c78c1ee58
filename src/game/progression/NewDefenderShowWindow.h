#pragma once
// The celebration of a new best defender: the defender at twice its size attacking, the
// next level as a frozen black silhouette (none at the last level), the level reached,
// the coins worth a defender three levels lower (doubled for a video) and, on some
// levels, gems. Claiming moves a tutorial waiting on it on. A child window.
#include "engine/core/Object.h"
#include "game/core/BigInteger.h"
#include "game/core/StringTools.h"
#include "game/core/TutorialStep.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Text;
}

class NewDefenderShowWindow : public UIWindowOf<NewDefenderShowWindow> {
  public:
    static constexpr const char* kName = "NewDefenderShowWindow";
    static constexpr float kPayDelay = 0.9f, kCloseAnimTime = 0.2f, kFigureScale = 2;
    // The tutorial step that waits for this window.
    static constexpr int kTutorialStep = TutorialStep::ClaimNewDefender;

    eng::Handle<eng::GameObject> CloseButton, ClalmButton, AdButton;
    eng::Handle<eng::Text> CurrentLv, RewardCoinText;
    eng::Handle<eng::GameObject> CurrentDerPosition, NextDefPosition;
    eng::Handle<eng::GameObject> gemIcon;
    eng::Handle<eng::Text> gemText;
    BigInteger RewardNum;
    int gem = 0;
    int adTimes = 1;

    static NewDefenderShowWindow* Show();
    // Shows the window in its turn among the pop-ups; at once in the tutorial's claim step,
    // which points at it.
    static void Request();

    void ClalmIt();
    void clickAd();

    void OnCreate() override;
    void OnShow() override;
    // The amount follows a notation chosen while the window shows.
    void LateUpdate(float dt) override;
    void OnClose() override;
    // Every new best defender opens it: kept between openings.
    bool KeptWhenClosed() const override { return true; }
    const char* TypeName() const override { return "NewDefenderShowWindow"; }
    Role role() const override { return Role::Popup; }

  private:
    NotationWatch m_notation;
    // The window figure of defender `id` placed in `slot`.
    eng::GameObject* PlaceFigure(int id, eng::GameObject* slot);
    float m_claimX = 0;  // where the claim button stands beside the video button
};
