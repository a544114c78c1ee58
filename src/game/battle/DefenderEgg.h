#pragma once
// The egg a new defender hatches from: gold when bought, silver when automatic, a falling
// flag when dropped. It hatches by itself 3 s after it shows, or at once when tapped; the
// hatch grows the defender in and makes it fight. A child of its defender, made on first
// use and reused by later arrivals of the same unit. Its clips move a child holding the
// looks, so they never fight the egg's own grow and shrink.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/battle/DefenderBurnType.h"

namespace eng {
class ClipAnimation;
class GameObject;
}  // namespace eng
class Defender;

class DefenderEgg : public eng::Component {
  public:
    static constexpr float autoBurnDelay = 3.f;
    static constexpr float flagDropHeight = 700.f;

    eng::Handle<Defender> defender;
    eng::Handle<eng::GameObject> spEggGold;
    eng::Handle<eng::GameObject> spEggSilver;
    eng::Handle<eng::GameObject> spEggFlag;
    // Id of the scheduled automatic hatch, -1 when none.
    int eggAutoInterval = -1;
    bool eggAniming = false;
    // Plays "egg_idle" and "egg_shake" on the looks (found below the egg).
    eng::Handle<eng::ClipAnimation> clip;

    const char* TypeName() const override { return "DefenderEgg"; }
    void Awake() override;
    void OnDestroy() override;

    void ShowBurn(DefenderBurnType type);
    void EggBurn();
    void PositionChanged(int order);

  private:
    void PlayIdle();
    void StopIdle();
    void PlayShake();
    float m_flagY = 0;
};
