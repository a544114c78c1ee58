#pragma once
// The shared reward window: an icon by kind, "x" and the amount over three spinning light
// layers, a claim button and, for coins outside the tutorial, a video button that
// multiplies the amount. Coins and gems are paid when taken, 0.9 s after the click so the
// title bar's fly-in lands first; other kinds were granted by the caller before it opened.
// Filling the window saves its coins or gems as owed (OwedGrants), so a caller that groups
// the filling with its claim flag saves the flag and the reward as one step.
// A child window; the newest one is Instance until it closes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/BigInteger.h"
#include "game/core/StringTools.h"
#include "game/progression/RewardType.h"
#include "game/state/OwedGrants.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class ClaimWindow : public UIWindowOf<ClaimWindow> {
  public:
    static constexpr const char* kName = "ClaimWindow";
    static constexpr float kPayDelay = 0.9f, kCloseAnimTime = 0.2f;
    // Degrees per second the background layers turn (clockwise).
    static constexpr float kSpinSpeed = 10;

    struct Hooks {
        // Runs after a reward was taken (the lucky wheel prepares fresh prizes).
        std::function<void()> onRewardTaken;
    };
    static Hooks& hooks();

    RewardType RewardTp = RewardType::Other;
    eng::Handle<eng::Image> RewardImage;
    eng::Handle<eng::Text> RewardNum;
    eng::Handle<eng::GameObject> ClaimButton, CloseButton;
    BigInteger _rewardNum;
    eng::Handle<eng::GameObject> AdButton;
    eng::Handle<eng::Text> AdLabel;
    int effectCor = -1;
    eng::Handle<eng::Image> bg, bg01, bg02;
    static constexpr int kAdTimes = 2;
    int adTimes = kAdTimes;

    static ClaimWindow* Show();
    // Opens a window and fills it: the usual way for a caller.
    static ClaimWindow* Show(RewardType tp, const BigInteger& rewardNum,
                             const std::string& shopIcon = "", int adTimes = 2);
    // `adTimes` below 2 offers no video.
    // Shows, in its turn among the pop-ups, the boss reward an earlier run ended before
    // taking, as plain coins with no video offer.
    static void RequestOwedBossReward();
    // The icon sprite of a kind ("" for none; `shopIcon` names a defender's picture).
    static std::string IconSprite(RewardType tp, const std::string& shopIcon);

    void ShowRewardContent(RewardType tp, const BigInteger& rewardNum, const std::string& shopIcon,
                           int adTimes);
    void ClickClaim();
    void ClickAd();

    void OnCreate() override;
    void OnShow() override;
    // The amount follows a notation chosen while the window shows.
    void LateUpdate(float dt) override;
    void OnClose() override;
    // Every reward opens it: kept between openings.
    bool KeptWhenClosed() const override { return true; }
    const char* TypeName() const override { return "ClaimWindow"; }
    Role role() const override { return Role::Popup; }

  private:
    NotationWatch m_notation;
    void ShowAmount();
    // The coins or gems of a reward kind; nothing for the other kinds.
    static OwedGrants::Grant AsGrant(RewardType tp, const BigInteger& amount);
    // What this window holds as owed until it is taken or closed.
    OwedGrants::Grant m_owed;
    float m_claimX = 0;              // where the claim button stands beside the video button
    std::vector<float> m_builtTurn;  // the light layers' turn when built
    void StopSpin();
    // Pays `amount` of the shown kind with its fly-in (coins and gems only).
    // False when the step was refused.
    bool Pay(const BigInteger& amount);
    void Finish();
};
