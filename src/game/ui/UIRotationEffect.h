#pragma once
// Enter and close effect: turns an object about z by `rotAngle` degrees from where it
// stands. Starts at once and returns the tween so the caller can add a delay and an ease.
#include "engine/anim/Tween.h"
#include "engine/scene/GameObject.h"

class UIRotationEffect {
  public:
    static eng::Tween Do(eng::GameObject* go, float rotAngle, float atime);
};
