#pragma once
// What the defenders earned while the game was away. Opened (invisible) when the main
// screen shows and when the game comes back; it waits up to 5 s for a video to be ready,
// then either shows the amount with three ways to collect it (plain, twice for a video,
// three times for gems) or closes unseen (tutorial, under 10 minutes, nothing earned).
// Unseen, it lets taps through to the main screen; what they open meanwhile (the shop, a
// reward window) is never covered: the amount shows once that window is gone.
// The time away is taken when the window is asked for and saved as owed until it is
// collected (or found to pay nothing), so neither a stamp written during the wait nor a quit
// before collecting loses it; a return while the window is open adds its absence. One
// collection per window. A child window; one at a time.
#include <array>

#include "engine/core/Object.h"
#include "game/core/BigInteger.h"
#include "game/core/StringTools.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Text;
}

class OfflineWindow : public UIWindowOf<OfflineWindow> {
  public:
    static constexpr const char* kName = "OfflineWindow";
    static constexpr float kVideoWait = 5, kPayDelay = 0.9f, kCloseAnimTime = 0.2f;
    static constexpr float kUnseenCloseDelay = 1;
    // Shorter absences earn nothing.
    static constexpr int kMinSeconds = 600;
    // Coin units per minute for each of the first eight hours; 1 after that.
    static constexpr std::array<int, 8> Offline_O{50, 30, 20, 15, 10, 5, 3, 2};

    eng::Handle<eng::GameObject> btnClose, btnFree, btnDim;
    eng::Handle<eng::Text> moneyText;
    BigInteger Earnings;
    // Seconds away: what was owed and the absence before the window, and any return since.
    int awaySeconds = 0;
    bool collecting = false;

    // Opens the window unless one is open; the open one either way.
    static OfflineWindow* Show();
    // Shows the window in its turn among the pop-ups, with the time away as it is now.
    static void Request();
    // The earnings for `t` whole minutes away with the grid as it is.
    static BigInteger SumEarning(float t);

    // Collects Earnings × num, for `gems` gems.
    void GetEarned(int num, int gems = 0);
    void GetEarned() { GetEarned(1); }
    void OnStater();

    void OnShow() override;
    // The amount follows a notation chosen while the window shows.
    void LateUpdate(float dt) override;
    void OnClose() override;
    const char* TypeName() const override { return "OfflineWindow"; }
    // Unseen while it waits for a video, it still holds the other pop-ups back: whatever it
    // decides, nothing opens under it meanwhile.
    Role role() const override { return Role::Popup; }
    // Unseen, the taps are the main screen's.
    bool CoversScreen() const override { return m_shown; }

  private:
    // A return while open: its absence joins this window's amount.
    void CountReturn();
    void ShowEarnings();
    void ForgetOwed();
    void CloseUnseen();
    // Whether the time away pays anything with the grid as it is.
    bool Due() const;
    // Whether another window now open holds pop-ups back (one the player opened meanwhile).
    bool HeldBack() const;
    void SetPartsActive(bool on);
    int m_waitCor = -1;
    bool m_shown = false;
    NotationWatch m_notation;
};
