#pragma once
// Enter and close effect: scales an object uniformly to `scaleto`. Starts at once and
// returns the tween so the caller can add a delay and an ease.
#include "engine/anim/Tween.h"
#include "engine/scene/GameObject.h"

class UIScaleEffect {
  public:
    static eng::Tween Do(eng::GameObject* go, float scaleto, float atime);
};
