#pragma once
// Enter and close effects on an object's rectangle size and on an image's fill. Each starts
// at once and returns the tween (null when the object lacks the rectangle or the image), so
// the caller can add a delay and an ease.
#include "engine/anim/Tween.h"
#include "engine/scene/GameObject.h"

class UISizeEffect {
  public:
    // To the size (to, 0): the height shrinks away as the width moves.
    static eng::Tween WidthDo(eng::GameObject* go, float to, float atime);
    // To the size (0, to).
    static eng::Tween HeightDo(eng::GameObject* go, float to, float atime);
    // Fill amount from 0 to 1.
    static eng::Tween FillOnEnter(eng::GameObject* go, float atime);
    // Fill amount from where it is to 0.
    static eng::Tween FillOnClose(eng::GameObject* go, float atime);
};
