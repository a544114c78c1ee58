#pragma once
// The drone that visits the main screen: hidden, it counts down to its next visit; shown,
// it flies in, hovers with its looping engine sound and counts up to its leave. A tap
// opens its airdrop window (through a hook: windows live above the battle) and holds it
// in place. Each departure pushes the next visit back. The first one created is Instance.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class ClipAnimation;
}

class DroneAI : public eng::Component {
  public:
    static constexpr float kOffscreenX = -518, kFlyOutTime = 1;
    static constexpr const char* kSound = "feiting";

    struct Hooks {
        // Opens the airdrop window.
        std::function<void()> openDroneWindow;
    };
    static Hooks& hooks();
    static DroneAI* Instance();

    eng::Handle<eng::ClipAnimation> anim;
    eng::Handle<eng::GameObject> btnDrone;
    float outTime = 0;
    bool isShow = false;
    eng::Vec3 fly{0, 0, 0};

    void FlyIn();
    void FlyOut();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    const char* TypeName() const override { return "DroneAI"; }

  private:
    void Tapped();
    void SetTappable(bool on);
    void SetDrawn(bool on);
};
