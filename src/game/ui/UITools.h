#pragma once
// Small helpers every window uses: the callback types (Callbacks), setters for one
// coordinate of a transform (SceneExtensions), the wiring of pointer events to callbacks
// and setters for one side of a rectangle. Listeners accumulate: wiring an object twice
// makes one click call both. A null object or callback is ignored. Stateless.
#include "engine/scene/GameObject.h"
#include "game/core/Callbacks.h"
#include "game/core/SceneExtensions.h"

namespace eng {
class Button;
class EventListener;
class RectTransform;
}  // namespace eng

class UITools : public Callbacks, public SceneExtensions {
  public:
    // Through the object's button when it has one, else as a plain pointer click.
    static void setOnClick(eng::GameObject* obj, Callback cbk);
    static void setOnClick(eng::Button* obj, Callback cbk);
    // cbk(true) when the pointer goes down on the object, cbk(false) when it comes up.
    static void setOnPress(eng::GameObject* obj, BoolCallback cbk);
    // The object's pointer-event listener, added when missing; null for no object.
    static eng::EventListener* getEventListener(eng::GameObject* ob);

    static void setRectWidth(eng::RectTransform* trans, float dw);
    static void changeRectWidth(eng::RectTransform* trans, float dw);
    static void setRectHeight(eng::RectTransform* trans, float dh);
    static void changeRectHeight(eng::RectTransform* trans, float dh);
    // Lays the object's rectangle (and what is below it) out now.
    static void ResetAndUpdateAnchors(eng::GameObject* obj);
};
