#pragma once
// Turns the pointer into interface events each frame. It reads the engine's input, finds the
// topmost graphic under the pointer through every live graphic raycaster, and sends down, up and
// click to the first handler from that object upwards (a click is a press and a release on the same
// handler). Once the pointer has moved more than the drag threshold from where it went down, the
// nearest drag handler above the pressed object (a scroll view, a slider) takes the drag and the
// click is cancelled. The wheel goes to the scroll handler under the pointer. While a mouse is over
// the window, the objects under it hear enter and exit as the topmost one changes (hover): each
// object from the topmost up to the root is entered once and exited once it is no longer under the
// pointer, the deepest first. One event system
// serves the run; it is placed once, on the interface root.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/IPointerHandler.h"

namespace eng {

class EventSystem : public Component {
  public:
    const char* TypeName() const override { return "EventSystem"; }
    // Before ordinary components, after the root component.
    int ExecutionOrder() const override { return -50; }
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    // Screen pixels the pointer must travel before a press becomes a drag.
    float dragThreshold = 10;

    // The event system in force (the first enabled one), or null.
    static EventSystem* current();
    // Every interface hit under `screen` over all canvases, topmost first.
    static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);
    // Whether any interface graphic lies under `screen`.
    static bool IsPointerOverUi(Vec2 screen);

    // The object that has the selection (a focused input field), or null.
    GameObject* selectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(GameObject* go);
    bool isPointerDown() const { return m_pressed; }
    const PointerEventData& pointer() const { return m_data; }
    // The topmost object the pointer hovers, or null.
    GameObject* hovered() const { return m_hovered.empty() ? nullptr : m_hovered.front().Get(); }

    // Presses and releases `target` as a tap at its centre would, but only when that tap would
    // reach it (nothing on top takes it: no window, no overlay outside a hole); false when it
    // would not. Keys use it to press buttons.
    bool ClickIfReachable(GameObject* target);

    // --- dispatch ---

    // Sends `kind` to the handlers on `go` only; false when none took it.
    static bool Execute(GameObject* go, PointerEvent kind, PointerEventData& data);
    // The first object from `start` upwards with a handler for `kind`.
    static GameObject* FindHandler(GameObject* start, PointerEvent kind);
    // Sends `kind` to that object; returns it (null when nobody handles it).
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEvent kind,
                                        PointerEventData& data);

  private:
    void Press(Vec2 pos);
    void Move(Vec2 pos);
    void Release(Vec2 pos);
    void Wheel(Vec2 pos, float steps);
    // Enter and exit for the objects under `pos` (none when `present` is false).
    void Hover(Vec2 pos, bool present);
    GameObject* TopAt(Vec2 pos, RaycastResult* hit);

    PointerEventData m_data;
    bool m_pressed = false;
    Handle<GameObject> m_selected;
    std::vector<RaycastResult> m_hits;
    // What the pointer is over, the topmost first and then its parents.
    std::vector<Handle<GameObject>> m_hovered, m_newHover;
    static constexpr int kHoverRecheckFrames = 8;
    Vec2 m_hoverPos;
    bool m_hoverPresent = false;
    int m_hoverAge = 0;
};

}  // namespace eng
