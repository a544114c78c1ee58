#pragma once
// An achievement row of the task window: as a daily row, but its claim pays gems, marks
// the achievement claimed and lets the window move the row on to the level's next target.
// Its whole glow also turns slowly while the reward is ready.
#include "game/progression/TaskItem.h"

class AchieveItem : public TaskItem {
  public:
    static constexpr float EffectSpeed = 10;  // degrees per second, clockwise

    void ReceiveReward() override;
    void LateUpdate(float dt) override;
    const char* TypeName() const override { return "AchieveItem"; }
};
