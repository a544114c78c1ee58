#pragma once
// Enter and close effect: moves an object by (dx, dy) in its parent; an offset of 0 is
// left alone. Returns the y tween if there is one, else the x tween, else a tween that
// moves nothing for `atime`, so a caller's delay and ease always have something to act on
// (with both offsets only the y tween gets them).
#include "engine/anim/Tween.h"
#include "engine/scene/GameObject.h"

class UIPosEffect {
  public:
    static eng::Tween Do(eng::GameObject* go, float dx, float dy, float atime);
};
