#pragma once
// Small helpers every window uses: the callback types and the wiring of pointer events to
// callbacks (PointerCallbacks), setters for one coordinate of a transform or one side of a
// rectangle (SceneExtensions), and laying a rectangle out at once. Stateless.
#include "engine/scene/GameObject.h"
#include "game/core/PointerCallbacks.h"
#include "game/core/SceneExtensions.h"

class UITools : public PointerCallbacks, public SceneExtensions {
  public:
    // Lays the object's rectangle (and what is below it) out now.
    static void ResetAndUpdateAnchors(eng::GameObject* obj);
};
