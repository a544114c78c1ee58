#pragma once
// Pieces that fly out from the centre of their parent when they appear and gather back
// into it when they close. Each starts at once and returns the tween.
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

class UICenterDiffuceEffect {
  public:
    // Lays the object out, puts it at local (0, 0, 0) and moves it to `startPos`.
    static eng::Tween OnEnter(eng::GameObject* go, eng::Vec3 startPos, float atime);
    // Moves the object to local (0, 0, 0).
    static eng::Tween OnClose(eng::GameObject* go, float atime);
};
