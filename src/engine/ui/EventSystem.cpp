/*
 * Turns the mouse state of each frame into pointer events on interface objects. Events climb from
 * the top object under the pointer to the nearest parent that handles them, while hover goes to
 * the whole chain of parents. Press records in m_data who gets the later Up, Click and drag
 * events, and Move and Release work from that record. Objects are kept as handles and looked up
 * again at use, since one may be gone by then.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiState.h"

namespace eng {
namespace {

// Loops over the components directly, so HandlesPointer must only answer, not add or remove
// components.
bool HasHandler(GameObject& go, PointerEvent kind) {
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        auto* h = ComponentCast<IPointerHandler>(c.get());
        if (h && h->HandlesPointer(kind)) return true;
    }
    return false;
}

// Each live raycaster in the order they came to life. Those that come to life meanwhile wait for
// the next raycast.
template <class F>
void ForEachRaycaster(F&& fn) {
    const auto& list = UiState::Current().raycasters;
    const size_t n = list.size();
    // The current size is checked besides the starting count, so a list that shrinks while fn runs
    // is not read past its end.
    for (size_t i = 0; i < n && i < list.size(); ++i)
        if (GraphicRaycaster* r = list[i].Get(); r && r->isActiveAndEnabled()) fn(*r);
}

}  // namespace

void EventSystem::OnEnable() {
    UiState::Enlist(UiState::Current().eventSystems, this);
}

void EventSystem::OnDisable() {
    // A press in progress ends without a click.
    if (m_pressed) {
        Execute(m_data.pointerPress.Get(), PointerEvent::Up, m_data);
        if (m_data.dragging) Execute(m_data.pointerDrag.Get(), PointerEvent::EndDrag, m_data);
        m_pressed = false;
        m_data = {};
    }
    // Hover ends quietly: this runs while the scene is torn down too.
    m_hovered.clear();
    m_hoverPresent = false;
    UiState::Delist(UiState::Current().eventSystems, this);
}

// The first enabled system in the list wins. Update returns at once in the others, so one press is
// not sent twice.
EventSystem* EventSystem::current() {
    for (const auto& h : UiState::Current().eventSystems)
        if (EventSystem* es = h.Get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    std::vector<RaycastResult> part;
    int canvases = 0;
    ForEachRaycaster([&](GraphicRaycaster& r) {
        // The first canvas fills `out` directly; the common single canvas needs no merge.
        r.Raycast(screen, canvases == 0 ? out : part);
        if (canvases++ > 0) out.insert(out.end(), part.begin(), part.end());
    });
    if (canvases < 2) return;  // one canvas's hits come sorted
    // Higher sort order first, then greater depth: a hit with order 5 and depth 1 comes before one
    // with order 0 and depth 9. Full ties keep the raycasters' order.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder > b.sortOrder : a.depth > b.depth;
    });
}

bool EventSystem::IsPointerOverUi(Vec2 screen) {
    bool over = false;
    // Every canvas is asked, as a full raycast would lay each out.
    ForEachRaycaster([&](GraphicRaycaster& r) { over = r.HitsAny(screen) || over; });
    return over;
}

// Every enabled component that handles the kind gets the event, not just the first. A null or
// inactive object gives false, so callers pass handles' results unchecked.
bool EventSystem::Execute(GameObject* go, PointerEvent kind, PointerEventData& data) {
    if (!go || !go->activeInHierarchy()) return false;
    bool handled = false;
    // Index loop: a handler may add components to its object.
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        auto* h = ComponentCast<IPointerHandler>(c);
        if (!h || !h->HandlesPointer(kind)) continue;
        h->OnPointer(kind, data);
        handled = true;
    }
    return handled;
}

// The start object itself counts. Inactive objects are passed over, and a null start gives null.
GameObject* EventSystem::FindHandler(GameObject* start, PointerEvent kind) {
    for (GameObject* go = start; go;
         go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
        if (go->activeInHierarchy() && HasHandler(*go, kind)) return go;
    return nullptr;
}

// Returns the object chosen, so that Press can send the matching Up to it even when the pointer
// has left it.
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, PointerEvent kind,
                                          PointerEventData& data) {
    GameObject* go = FindHandler(start, kind);
    if (go) Execute(go, kind, data);
    return go;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = m_selected.Get();
    if (old == go) return;
    // Set before the events go out, so a handler that asks for the selection already sees the new
    // one.
    m_selected = go;
    // A copy, so what the handlers change in it does not leak into the press in progress.
    PointerEventData data = m_data;
    if (old) Execute(old, PointerEvent::Deselect, data);
    if (go) Execute(go, PointerEvent::Select, data);
}

// The hits stay in the shared m_hits, which the next call overwrites; callers keep only the object
// and the copied hit.
GameObject* EventSystem::TopAt(Vec2 pos, RaycastResult* hit) {
    RaycastAll(pos, m_hits);
    if (m_hits.empty()) {
        if (hit) *hit = {};
        return nullptr;
    }
    if (hit) *hit = m_hits.front();
    return m_hits.front().gameObject.Get();
}

void EventSystem::Update(float) {
    if (current() != this) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    const Input& in = engine->input();
    const Vec2 pos = in.mousePosition();
    const bool down = in.GetMouseButtonDown(0), up = in.GetMouseButtonUp(0),
               held = in.GetMouseButton(0);
    // Both edges in one frame: a quick tap (down then up) when the button ends released, else a
    // release followed by a new press.
    if (m_pressed && (up || down || !held)) {
        // Moving first gives the drag its last stretch, and lets that stretch pass the threshold
        // so the release is no click.
        Move(pos);
        Release(pos);
    }
    if (down) {
        Press(pos);
        // Down and up both seen with the button now released: the whole tap happens in this frame.
        // If the button is held, the up belonged to the earlier press.
        if (up && !held) Release(pos);
    } else if (m_pressed) {
        Move(pos);
    }
    if (in.scrollDelta() != 0) Wheel(pos, in.scrollDelta());
    Hover(pos, in.pointerPresent());
}

void EventSystem::Hover(Vec2 pos, bool present) {
    // A still pointer asks again every few frames, so a window opening under it takes the hover;
    // a hovered object that went away or was hidden asks at once.
    bool again = present != m_hoverPresent || ++m_hoverAge >= kHoverRecheckFrames;
    for (const auto& h : m_hovered)
        if (GameObject* go = h.Get(); !go || !go->activeInHierarchy()) again = true;
    // An absent pointer has no position worth comparing, so without a reason to ask again it is
    // left alone.
    if (!again && (!present || (pos.x == m_hoverPos.x && pos.y == m_hoverPos.y))) return;
    m_hoverAge = 0;
    m_hoverPresent = present;
    m_newHover.clear();
    // With no pointer the new chain stays empty, so everything hovered gets its Exit below.
    if (present) {
        for (GameObject* go = TopAt(pos, nullptr); go;
             go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
            m_newHover.emplace_back(go);
    }
    m_hoverPos = pos;
    auto contains = [](const std::vector<Handle<GameObject>>& list, GameObject* go) {
        for (const auto& h : list)
            if (h.Get() == go) return true;
        return false;
    };
    PointerEventData data = m_data;
    data.position = pos;
    data.pointerEnter = m_newHover.empty() ? nullptr : m_newHover.front().Get();
    // Exits first, deepest first; then enters, outermost first.
    for (const auto& h : m_hovered)
        if (GameObject* go = h.Get(); go && !contains(m_newHover, go))
            Execute(go, PointerEvent::Exit, data);
    // The chain is stored deepest first, so it is walked backwards. Moving between two buttons in
    // one panel sends Exit to the first and Enter to the second; the panel is in both chains and
    // hears nothing.
    for (size_t i = m_newHover.size(); i-- > 0;)
        if (GameObject* go = m_newHover[i].Get(); go && !contains(m_hovered, go))
            Execute(go, PointerEvent::Enter, data);
    m_hovered.swap(m_newHover);
    m_data.pointerEnter = data.pointerEnter;
}

void EventSystem::Press(Vec2 pos) {
    // Clears what the last gesture left, such as its drag flag and click target.
    m_data = {};
    m_data.position = m_data.pressPosition = pos;
    m_data.pointerEnter = hovered();
    GameObject* over = TopAt(pos, &m_data.pointerCurrentRaycast);
    // Pressing anywhere but the selection ends it (an input field loses focus).
    if (m_selected && FindHandler(over, PointerEvent::Select) != m_selected.Get())
        SetSelectedGameObject(nullptr);
    m_data.pointerPress = ExecuteHierarchy(over, PointerEvent::Down, m_data);
    // Only remembered here; Release clicks it if the pointer is still over something that leads to
    // the same object.
    m_data.pointerClick = FindHandler(over, PointerEvent::Click);
    m_data.rawPointerPress = over;
    m_data.eligibleForClick = true;
    GameObject* drag = FindHandler(over, PointerEvent::Drag);
    m_data.pointerDrag = drag;
    // Sent before any movement and with m_data itself, so the handler can still change
    // useDragThreshold for this gesture.
    if (drag) Execute(drag, PointerEvent::InitializePotentialDrag, m_data);
    m_pressed = true;
}

void EventSystem::Move(Vec2 pos) {
    m_data.delta = pos - m_data.position;
    m_data.position = pos;
    GameObject* drag = m_data.pointerDrag.Get();
    // Without a drag handler the press stays eligible for a click however far the pointer wanders.
    if (!drag) return;
    if (!m_data.dragging) {
        const bool far =
            !m_data.useDragThreshold || Vec2::Distance(pos, m_data.pressPosition) >= dragThreshold;
        if (!far) return;
        // With a threshold of 10, a press at x 100 moved to 106 does nothing; at 112 the distance
        // is 12, so BeginDrag goes out, followed by Drag with a delta of 6, the last step only.
        Execute(drag, PointerEvent::BeginDrag, m_data);
        m_data.dragging = true;
        m_data.eligibleForClick = false;
        // The pressed object lets go at once when the drag belongs to someone else.
        if (m_data.pointerPress.Get() != drag) {
            Execute(m_data.pointerPress.Get(), PointerEvent::Up, m_data);
            m_data.pointerPress = nullptr;
        }
    }
    // A pointer held still sends no Drag.
    if (m_data.delta.x != 0 || m_data.delta.y != 0) Execute(drag, PointerEvent::Drag, m_data);
}

void EventSystem::Release(Vec2 pos) {
    m_data.position = pos;
    // Does nothing when Move already sent the Up and cleared pointerPress.
    Execute(m_data.pointerPress.Get(), PointerEvent::Up, m_data);
    // Looked up after the Up, whose handlers may have changed what lies under the pointer.
    GameObject* over = TopAt(pos, &m_data.pointerCurrentRaycast);
    GameObject* click = m_data.pointerClick.Get();
    if (click && m_data.eligibleForClick && FindHandler(over, PointerEvent::Click) == click)
        Execute(click, PointerEvent::Click, m_data);
    if (m_data.dragging) Execute(m_data.pointerDrag.Get(), PointerEvent::EndDrag, m_data);
    m_data.dragging = false;
    m_data.pointerPress = nullptr;
    m_data.pointerClick = nullptr;
    m_data.pointerDrag = nullptr;
    m_pressed = false;
}

// Sends Down, Up and Click to the target's click handler as if tapped at the target's centre.
// Returns false, sending nothing, when there is no handler or rectangle, or when something else
// covers that point.
bool EventSystem::ClickIfReachable(GameObject* target) {
    GameObject* click = FindHandler(target, PointerEvent::Click);
    auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!click || !rt) return false;
    const Rect r = rt->WorldBounds();
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    // Local data, so a real press in progress keeps its own record in m_data.
    PointerEventData data;
    data.position = data.pressPosition = centre;
    GameObject* over = TopAt(centre, &data.pointerCurrentRaycast);
    if (FindHandler(over, PointerEvent::Click) != click) return false;
    data.eligibleForClick = true;
    data.rawPointerPress = over;
    data.pointerClick = click;
    data.pointerPress = ExecuteHierarchy(over, PointerEvent::Down, data);
    Execute(data.pointerPress.Get(), PointerEvent::Up, data);
    Execute(click, PointerEvent::Click, data);
    return true;
}

// Goes to the nearest object at or above the top one that takes Scroll, apart from any press in
// progress.
void EventSystem::Wheel(Vec2 pos, float steps) {
    PointerEventData data;
    data.position = pos;
    data.scrollDelta = steps;
    GameObject* over = TopAt(pos, &data.pointerCurrentRaycast);
    ExecuteHierarchy(over, PointerEvent::Scroll, data);
}

}  // namespace eng
