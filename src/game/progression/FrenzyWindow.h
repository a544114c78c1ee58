#pragma once
// Frenzy: the remaining double-speed time on a bar and as a countdown that ticks once a
// second while the window is open, and two ways to add 30 s (a video, 5 gems), never
// beyond 150 s. A child window.
#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

class FrenzyWindow : public UIWindowOf<FrenzyWindow> {
  public:
    static constexpr const char* kName = "FrenzyWindow";
    static constexpr float kTick = 1, kCloseAnimTime = 0.2f;

    eng::Handle<eng::GameObject> btnClose, btnAdvertisingFrenzy, btnDiamnodFrenzy;
    eng::Handle<eng::Slider> frenzySlider;
    eng::Handle<eng::Text> Btntext, text;
    bool isInvoke = false;

    static FrenzyWindow* Show();

    void OnFrenzy();
    void SetFrenzySlider();

    void OnCreate() override;
    void OnShow() override;
    void OnClose() override;
    // Opened often from the main screen: kept between openings.
    bool KeptWhenClosed() const override { return true; }
    const char* TypeName() const override { return "FrenzyWindow"; }
    Role role() const override { return Role::Popup; }

  private:
    void StopTicking();
    void BuyForGems();
    int m_tick = -1;
};
