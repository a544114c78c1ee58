#pragma once
// Small helpers every window uses: the callback types (Callbacks), setters for one
// coordinate of a transform (SceneExtensions), the wiring of pointer events to callbacks
// and setters for one side of a rectangle. Stateless.
#include "engine/scene/GameObject.h"
#include "game/core/Callbacks.h"
#include "game/core/SceneExtensions.h"

class UITools : public Callbacks, public SceneExtensions {};
