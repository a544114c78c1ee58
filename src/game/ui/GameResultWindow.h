#pragma once
// The flash at the end of every wave, a child window of the main screen. An ordinary wave
// shows "won" or "lost" for two seconds; a boss wave shows its reward with a countdown and
// a video offer (triple the reward when won, replay the boss when lost). Every way out goes
// through callClose, which a closing window ignores, so the reward is paid once. Its close
// is what starts the next wave (the battle registers that as a close callback).
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/core/BigInteger.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Text;
}

class GameResultWindow : public UIWindowOf<GameResultWindow> {
  public:
    static constexpr const char* kName = "GameResultWindow";
    static constexpr float kFlashSeconds = 2, kBossWonSeconds = 5, kBossLostSeconds = 8;
    // The won reward's row, midway between the title and the countdown.
    static constexpr float kWonCoinRowY = 40;
    static constexpr float kPayDelay = 0.9f, kCloseAnimTime = 0.2f;
    static constexpr int kAdTimes = 3;

    eng::Handle<eng::GameObject> spSuccess, spFail, bossSuccess, bossFail;
    eng::Handle<eng::GameObject> spBoss;
    eng::Handle<eng::Text> labelCoin, labelTimer;
    eng::Handle<eng::GameObject> btnAd, btnAdRetry;
    eng::Handle<eng::Text> labelAd;
    // A lost boss: what happened and what helps, in place of an empty reward.
    eng::Handle<eng::Text> labelHint;
    eng::Handle<eng::GameObject> coinRow;
    int mType = 0;
    float timeBoss = 0;
    std::string getCoin;
    int adTimes = 1;

    // Opens the window for a wave result of `type` (1 won, 2 lost, 3 boss won, 4 boss
    // lost) with the boss reward in decimal digits (empty for ordinary waves).
    static GameResultWindow* Show(int type, const std::string& coin);
    // A wave has ended: a boss's reward is owed from now, and the window shows in its turn
    // among the pop-ups (a wave's flash that would wait is skipped). `onClosed` runs once,
    // when the window has closed (or at once when it is skipped or cannot show).
    static void Request(int type, const std::string& coin, std::function<void()> onClosed);

    void ShowPanel(int type, const std::string& coin);
    void ShowBoss(const std::string& coin);
    void callClose();
    void clickAd();
    void clickAdRetry();

    void OnCreate() override;
    void OnShow() override;
    void OnClose() override;
    // Built for every wave end: kept between them.
    bool KeptWhenClosed() const override { return true; }
    void Update(float dt) override;
    const char* TypeName() const override { return "GameResultWindow"; }
    Role role() const override { return Role::Popup; }
    // A wave's flash is a banner the battle goes on under; a boss's result takes the screen.
    bool CoversScreen() const override;
    int DrawLayer() const override { return kLayerBanner; }

  private:
    void Countdown(float dt);
    int m_closeInvoke = -1;
    // The part of the reward this opening holds as owed (OwedGrants): its close pays it.
    BigInteger m_owed;
    // The coin row's place in the template, under the title with the lost hint below it.
    float m_coinRowY = 0;
    bool m_coinRowKept = false;
};
