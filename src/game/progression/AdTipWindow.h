#pragma once
// The gem offer: a few gems for a video, offered five minutes after the main screen opens
// and again five minutes after each close. It waits while the offline window is open and
// ignores taps for its first 0.8 s. A child window.
#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

class AdTipWindow : public UIWindowOf<AdTipWindow> {
  public:
    static constexpr const char* kName = "AdTipWindow";
    static constexpr float kPeriod = 300, kEnableDelay = 0.8f;
    static constexpr int kMinGems = 4, kMaxGems = 6;

    eng::Handle<eng::GameObject> btnAd, btnClose;
    bool enable = false;

    // Opens the offer, or postpones it while the offline window is open or the game is in
    // the background.
    static void Show();
    // Shows the offer in its turn among the pop-ups (after those that pay).
    static void Request();

    void callAd();
    void callClose();

    void OnCreate() override;
    void OnShow() override;
    void OnClose() override;
    // Offered again every few minutes: kept between offers.
    bool KeptWhenClosed() const override { return true; }
    const char* TypeName() const override { return "AdTipWindow"; }
    Role role() const override { return Role::Popup; }
};
