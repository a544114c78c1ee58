/*
 * Turns pointer events into calls on listener lists, one list per event kind. HandlesPointer
 * answers from which lists have listeners, and OnPointer then invokes the matching list; both find
 * it through EventFor.
 */
#include "engine/ui/EventListener.h"

#include "engine/scene/GameObject.h"

namespace eng {

EventListener& EventListener::Get(GameObject& go) {
    if (auto* l = go.GetComponent<EventListener>()) return *l;
    return *go.AddComponent<EventListener>();
}

const UiEvent<const PointerEventData&>* EventListener::EventFor(PointerEvent kind) const {
    switch (kind) {
        case PointerEvent::Click:
            return &onClick;
        case PointerEvent::Down:
            return &onDown;
        case PointerEvent::Up:
            return &onUp;
        case PointerEvent::BeginDrag:
            return &onBeginDrag;
        case PointerEvent::Drag:
            return &onDrag;
        case PointerEvent::EndDrag:
            return &onEndDrag;
        case PointerEvent::Enter:
            return &onEnter;
        case PointerEvent::Exit:
            return &onExit;
        // Kinds without a list, such as Scroll or Select, give null, which both callers check for.
        default:
            return nullptr;
    }
}

bool EventListener::HandlesPointer(PointerEvent kind) const {
    // Any drag listener makes this object the drag handler for the whole gesture.
    if (kind == PointerEvent::Drag || kind == PointerEvent::BeginDrag ||
        kind == PointerEvent::EndDrag)
        return !onBeginDrag.empty() || !onDrag.empty() || !onEndDrag.empty();
    const auto* ev = EventFor(kind);
    return ev && !ev->empty();
}

// BeginDrag can arrive with only onDrag filled, since one drag listener claims all three kinds;
// the empty list is then invoked.
void EventListener::OnPointer(PointerEvent kind, PointerEventData& data) {
    if (const auto* ev = EventFor(kind)) ev->Invoke(data);
}

}  // namespace eng
