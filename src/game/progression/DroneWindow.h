#pragma once
// The drone's airdrop: four defenders of the level the best defender earns, for a video
// or for 5 gems (the gem way needs a free cell; the video way queues what does not fit).
// Taking it pushes the drone's next visit back; any close sends the drone away. A child
// window.
#include <string>

#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class DroneWindow : public UIWindowOf<DroneWindow> {
  public:
    static constexpr const char* kName = "DroneWindow";
    static constexpr int kDefenders = 4;
    static constexpr float kCloseAnimTime = 0.2f;

    eng::Handle<eng::GameObject> btnFree, btnDim, btnColse;
    // The dropped defender's picture and count (shown only).
    eng::Handle<eng::Image> rewardIcon;
    eng::Handle<eng::Text> rewardText;

    static DroneWindow* Show();
    // The defender level the airdrop brings now (0 without a row).
    static int RewardId();

    void CreateDefender();
    void DiamondCreate();

    void OnCreate() override;
    void OnShow() override;
    void OnClose() override;
    // The drone comes back all game long: kept between its visits.
    bool KeptWhenClosed() const override { return true; }
    const char* TypeName() const override { return "DroneWindow"; }
    Role role() const override { return Role::Popup; }

  private:
    std::string m_builtIcon;  // the picture the template gives, for a level without a row
};
