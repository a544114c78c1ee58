#pragma once
// Pointer callbacks on any interface object: click, down, up, the drag events and hover (enter,
// exit). It takes an event
// only while it has listeners for it, so an object with a click listener alone does not stop the
// scroll view around it from being dragged.
#include "engine/scene/Component.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class EventListener : public Component, public IPointerHandler {
  public:
    const char* TypeName() const override { return "EventListener"; }

    // The object's listener, added when missing.
    static EventListener& Get(GameObject& go);

    UiEvent<const PointerEventData&> onClick, onDown, onUp, onBeginDrag, onDrag, onEndDrag, onEnter,
        onExit;

    bool HandlesPointer(PointerEvent kind) const override;
    void OnPointer(PointerEvent kind, PointerEventData& data) override;

  private:
    const UiEvent<const PointerEventData&>* EventFor(PointerEvent kind) const;
};

}  // namespace eng
