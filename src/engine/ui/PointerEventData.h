#pragma once
// One pointer's state as the event system sees it, handed to every pointer handler. Positions are
// screen pixels (origin bottom-left, y up). Objects are held by handle: a press may outlive the
// object that was pressed.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Graphic;

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    int sortOrder = 0;  // of the canvas drawing it; higher is on top
    int depth = 0;      // draw index within the canvas; higher is on top
    Vec2 screenPosition;
};

enum class PointerEvent {
    Down,
    Up,
    Click,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll,
    Select,
    Deselect,
    // The pointer came over / left the object or one of its children (mouse hover).
    Enter,
    Exit,
};

struct PointerEventData {
    Vec2 position, pressPosition, delta;
    float scrollDelta = 0;               // wheel steps this frame, positive away from the user
    Handle<GameObject> pointerPress;     // took the down; receives the up
    Handle<GameObject> pointerClick;     // receives the click if the release lands on it too
    Handle<GameObject> rawPointerPress;  // what was under the pointer at the press
    Handle<GameObject> pointerDrag;      // receives the drag events
    Handle<GameObject> pointerEnter;     // topmost object the pointer is over (hover)
    RaycastResult pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag handler may clear this when it is pressed, to drag without the threshold.
    bool useDragThreshold = true;
};

}  // namespace eng
