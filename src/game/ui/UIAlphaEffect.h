#pragma once
// Enter and close effect: fades an object's graphic, or without one its canvas group, to
// `alphato`. Starts at once and returns the tween so the caller can add a delay and an
// ease; null when the object has neither.
#include "engine/anim/Tween.h"
#include "engine/scene/GameObject.h"

class UIAlphaEffect {
  public:
    static eng::Tween Do(eng::GameObject* go, float alphato, float atime);
};
