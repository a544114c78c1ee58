#pragma once
// The lucky wheel: six prizes drawn from the wheel's table (segment 0 always a common one,
// segment 1 always a top one, four by weight), three video spins a day and gem spins
// beyond. A spin accelerates to full speed in one second, turns freely for two, then eases
// onto a random end angle; the prize under the pointer is paid through the claim window,
// and the next claim draws six new prizes. The set lives in UserData for the run, so
// reopening shows the same prizes. A child window of the main screen. The prize a spin lands
// on is fixed when it starts and saved as owed in the step that takes its price, so a run
// that ends mid-spin neither refunds the spin nor loses the prize: the next start pays it.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/state/OwedGrants.h"
#include "game/tables/SpinItemMeta.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class AudioSource;
class Image;
class Text;
}  // namespace eng

class WheelWindow : public UIWindowOf<WheelWindow> {
  public:
    static constexpr const char* kName = "WheelWindow";
    static constexpr int SegmentCount = 6;
    static constexpr float GlowSpeed = 10;  // degrees per second, clockwise

    eng::Handle<eng::GameObject> spingWheel;
    eng::Handle<eng::GameObject> btnFree, btnDim, btnColse, btnNextFree;
    eng::Handle<eng::GameObject> Free, NextFree;
    eng::Handle<eng::GameObject> bgLight;
    eng::Handle<eng::Text> numberOfAbs, btnFreeText, btnNextFreeText, nextFreeText;
    std::vector<eng::Handle<eng::GameObject>> awardObjects;
    float nextFreeTiem = 0;
    std::vector<SpinItemMeta> awardS, awardC, awardValue;
    float weight = 0;
    float timers = 10;
    float velocity = 1200;
    float AcceleateTime = 1;
    float _minTime = 2;
    float _factor = 0;
    float _tmpAngle = 0;
    float _endAngle = 0;
    eng::Handle<eng::AudioSource> wheelAS;
    float lastAngle = 0;
    // The segment the last spin ended on (-1 before the first).
    int lastSegment = -1;

    static WheelWindow* Show();

    void OnShow() override;
    void OnClose() override;
    void Update(float dt) override;
    const char* TypeName() const override { return "WheelWindow"; }
    Role role() const override { return Role::Player; }

    void ShowFree();
    void ShowAward();
    void Prize(eng::Text* text, eng::Image* image, const SpinItemMeta& item);
    void Lotto();
    void WheelAward();
    // Pays a prize (opens the claim window); needs no open wheel.
    static void Award(const SpinItemMeta& item);
    // Pays the prize of a spin an earlier run left unsettled, once.
    static void PayOwedPrize();
    // PayOwedPrize in its turn among the pop-ups; the main screen calls it.
    static void RequestOwedPrize();
    // The segment a spin ending on `e` degrees comes to rest on.
    static int SegmentOfEndAngle(int e);
    void SetNextFreeText();

    float EndAngle() const { return _endAngle; }
    void EndAngle(float value);
    // Starts a spin that ends on `e` degrees (0 to 359); Lotto draws e.
    void StartSpin(int e);
    bool spinning() const { return m_spinning; }
    // The segment under the pointer for the wheel's angle z (degrees).
    static int SegmentAt(float z);
    // The wheel's angle about the viewing axis, in [0, 360).
    float WheelAngle() const;

  private:
    void SpinStep(float dt);
    void SetButtons(bool on);
    void Wire(const eng::Handle<eng::GameObject>& button, void (WheelWindow::*action)());
    void VideoSpin();
    void GemSpin();
    // Draws the end angle, then takes the price (by `charge`) and owes the prize it lands on
    // as one step, and starts the spin.
    // False (no spin) when the step was refused.
    bool PaySpin(const std::function<void()>& charge);
    // The segment fixed when the spin started (-1 while none runs).
    int m_spinSegment = -1;
    void PaySegment(int segment);
    void ShowPrizes();
    const SpinItemMeta& Draw();
    bool m_spinning = false;
    float m_spinTime = 0;
    int m_countdown = -1;
    float m_countdownClock = 0;
};
