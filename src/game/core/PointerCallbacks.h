#pragma once
// Calls a callback when the pointer clicks, goes down on or comes up from an object.
// Listeners accumulate: wiring an object twice makes one click call both. A null object or
// callback is ignored. Stateless.
#include "game/core/Callbacks.h"

namespace eng {
class Button;
class EventListener;
class GameObject;
}  // namespace eng

class PointerCallbacks : public Callbacks {
  public:
    // Through the object's button when it has one, else as a plain pointer click.
    static void setOnClick(eng::GameObject* obj, Callback cbk);
    static void setOnClick(eng::Button* obj, Callback cbk);
    // cbk(true) when the pointer goes down on the object, cbk(false) when it comes up.
    static void setOnPress(eng::GameObject* obj, BoolCallback cbk);
    // cbk(true) when a mouse comes over the object, cbk(false) when it leaves.
    static void setOnHover(eng::GameObject* obj, BoolCallback cbk);
    // The object's pointer-event listener, added when missing; null for no object.
    static eng::EventListener* getEventListener(eng::GameObject* ob);
};
