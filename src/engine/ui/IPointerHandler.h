#pragma once
// Implemented by components that take pointer events. The event system sends an event to the first
// object, from the one under the pointer upwards, that has a component handling it, and there to
// every such component.
#include "engine/ui/PointerEventData.h"

namespace eng {

class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;
    // Whether this component wants `kind` (it may depend on its listeners).
    virtual bool HandlesPointer(PointerEvent kind) const = 0;
    virtual void OnPointer(PointerEvent kind, PointerEventData& data) = 0;
};

}  // namespace eng
