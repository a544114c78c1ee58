/*
 * Carries components from creation to destruction. One that joins is entered in the update lists,
 * then woken at once or, during construction, by the closing EndConstruct; Refresh later shifts it
 * from the start list to the update and late-update lists. Destroy marks and deactivates an
 * object, and CommitDestroys then runs the callbacks, detaches it and frees it. Invokes and
 * routines added during a pass wait in side vectors until the next pass.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

Scene::Scene() = default;
Scene::~Scene() {
    Clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = go.get();
    m_objects.push_back(std::move(go));
    // The object is a root first because SetParent takes a parentless object out of m_roots;
    // passing false leaves its local values as they are.
    m_roots.push_back(raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

void Scene::OnComponentAdded(Component* c) {
    c->m_sceneIndex = uint32_t(m_components.size());
    m_components.push_back(c);
    m_updates.Add(c);
    m_lates.Add(c);
    if (c->IsWorldDrawn()) {
        c->m_worldDrawn = true;
        m_worldDrawn.push_back(c);
    }
    if (c->ExecutionOrder() != 0) m_needsSort = true;
    if (m_constructDepth > 0) {
        m_constructing.push_back(c);
        return;
    }
    Awaken(c);
}

void Scene::Awaken(Component* c) {
    if (c->m_destroyed || c->m_awoken) return;
    c->m_awoken = true;
    c->Awake();
    m_starts.Add(c);
    DeliverEnable(c);
    Refresh(c);  // Awake may have turned it on already, before it had a place to start from
}

// Compares the wanted state with the last one delivered, so a repeated call does nothing. Flag and
// lists change before the callback, so a nested call sees the new state.
void Scene::DeliverEnable(Component* c) {
    if (!c->m_awoken || c->m_destroyed) return;
    bool on = c->isActiveAndEnabled();
    if (on && !c->m_enabledCalled) {
        c->m_enabledCalled = true;
        Refresh(c);
        c->OnEnable();
    } else if (!on && c->m_enabledCalled) {
        c->m_enabledCalled = false;
        Refresh(c);
        c->OnDisable();
    }
}

// An enabled component is due in m_starts until m_started is set, then in m_updates and m_lates; a
// disabled or destroyed one is due in none.
void Scene::Refresh(Component* c) {
    const bool on = c->m_enabledCalled && !c->m_destroyed;
    m_starts.SetDue(c, on && !c->m_started);
    m_updates.SetDue(c, on && c->m_started);
    m_lates.SetDue(c, on && c->m_started);
}

void Scene::Forget(Component* c) {
    m_starts.Remove(c);
    m_updates.Remove(c);
    m_lates.Remove(c);
    m_components[c->m_sceneIndex] = nullptr;
    m_componentHoles++;
}

void Scene::DeliverEnableState(GameObject& go) {
    for (size_t i = 0; i < go.m_components.size(); ++i) DeliverEnable(go.m_components[i].get());
}

void Scene::BeginConstruct() {
    m_constructDepth++;
}

// After two BeginConstruct calls the first EndConstruct brings the depth to 1 and wakes nothing.
// The list is swapped out because an Awake may construct more objects and fill m_constructing
// again.
void Scene::EndConstruct() {
    if (--m_constructDepth > 0) return;
    std::vector<Component*> list;
    list.swap(m_constructing);
    for (Component* c : list) Awaken(c);
    list.clear();
    if (m_constructing.empty()) m_constructing.swap(list);  // keep the room for the next one
}

void Scene::Destroy(GameObject* go) {
    // MarkDestroy also flags the descendants, so destroying a child of a pending object does not
    // queue it again.
    if (!go || go->m_destroyPending) return;
    MarkDestroy(go);
    m_destroyQueue.push_back(go);
    Transform* p = go->transform().parent();
    go->UpdateActiveInHierarchy(!p || p->gameObject().activeInHierarchy());
}

void Scene::MarkDestroy(GameObject* go) {
    go->m_destroyPending = true;
    for (Transform* ch : go->transform().children()) MarkDestroy(&ch->gameObject());
}

void Scene::DestroyImmediate(GameObject* go) {
    if (!go) return;
    // The commit covers the whole queue, so objects queued earlier go now too.
    Destroy(go);
    CommitDestroys();
}

bool Scene::MarkMoving(GameObject& go) {
    bool ordered = false;
    for (auto& c : go.m_components) {
        c->m_moving = true;
        m_moved.push_back(c.get());
        ordered = ordered || c->ExecutionOrder() != 0;
    }
    // The recursive call stands before ordered so that || cannot skip it; otherwise later children
    // would stay unmarked once an execution order had been found.
    for (Transform* ch : go.transform().children())
        ordered = MarkMoving(ch->gameObject()) || ordered;
    return ordered;
}

void Scene::MoveToBack(GameObject& go) {
    m_moved.clear();
    // The move breaks the sort by execution order, so RunStarts must sort again. The m_moving
    // marks stay until both lists have used them to filter their due entries.
    if (MarkMoving(go)) m_needsSort = true;
    m_updates.MoveToBack(m_moved);
    m_lates.MoveToBack(m_moved);
    for (Component* c : m_moved) c->m_moving = false;
}

void Scene::Unlink(GameObject* go) {
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), go), m_roots.end());
}

void Scene::DestroyTree(GameObject* go) {
    // A copy, since callbacks below may change the list of children.
    auto kids = go->transform().children();
    for (Transform* ch : kids) DestroyTree(&ch->gameObject());
    for (auto& c : go->m_components) {
        if (c->m_destroyed) continue;
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->OnDisable();
        }
        // OnDisable runs before this mark, OnDestroy after it, with the component already out of
        // the lists.
        c->m_destroyed = true;
        c->NoteActive(false);
        Forget(c.get());
        if (c->m_worldDrawn) m_worldDrawnGone = true;
        if (c->m_awoken) c->OnDestroy();
    }
}

void Scene::CommitDestroys() {
    if (m_destroyQueue.empty()) return;
    // OnDestroy may queue more destroys; loop until quiet.
    while (!m_destroyQueue.empty()) {
        std::vector<GameObject*> queue;
        queue.swap(m_destroyQueue);
        for (GameObject* go : queue) {
            DestroyTree(go);
            // Unlinked by hand, because SetParent(nullptr) would list the dying object as a root
            // again.
            if (Transform* p = go->transform().parent()) {
                p->gameObject().TouchSubtree();
                auto& v = p->m_children;
                v.erase(std::remove(v.begin(), v.end(), &go->transform()), v.end());
                go->transform().m_parent = nullptr;
                go->transform().MarkStale();
            } else {
                Unlink(go);
            }
        }
        queue.clear();
        if (m_destroyQueue.empty()) m_destroyQueue.swap(queue);  // keep the room
    }
    // Compacts once more than a quarter of the slots are empty: with 100 slots, 25 holes stay and
    // 26 trigger it.
    if (m_componentHoles * 4 > m_components.size()) CompactComponents();
    if (m_worldDrawnGone) {
        m_worldDrawn.erase(std::remove_if(m_worldDrawn.begin(), m_worldDrawn.end(),
                                          [](Component* c) { return c->m_destroyed; }),
                           m_worldDrawn.end());
        m_worldDrawnGone = false;
    }
    auto dead = [](Component* c) { return c->m_destroyed; };
    m_constructing.erase(std::remove_if(m_constructing.begin(), m_constructing.end(), dead),
                         m_constructing.end());
    // Objects marked for destruction are detached now; free them (children first is fine,
    // nothing refers to them any more).
    m_objects.erase(
        std::remove_if(m_objects.begin(), m_objects.end(),
                       [](const std::unique_ptr<GameObject>& o) { return o->m_destroyPending; }),
        m_objects.end());
}

void Scene::CompactComponents() {
    m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr),
                       m_components.end());
    m_componentHoles = 0;
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_sceneIndex = uint32_t(i);
}

void Scene::RunStarts() {
    if (m_needsSort) {
        CompactComponents();
        // Stable, so orders 0, -5, 0 become -5 and then the two zeros as they stood. The
        // comparison dereferences the pointers, hence the compaction first.
        std::stable_sort(m_components.begin(), m_components.end(), [](Component* a, Component* b) {
            return a->ExecutionOrder() < b->ExecutionOrder();
        });
        for (size_t i = 0; i < m_components.size(); ++i)
            m_components[i]->m_sceneIndex = uint32_t(i);
        m_updates.SortByOrder();
        m_lates.SortByOrder();
        m_needsSort = false;
    }
    // Start may create more components; they start in the same pass.
    m_starts.WalkAll([this](Component* c) {
        // Taken out before Start runs so it cannot start twice; Refresh then makes it due for the
        // next RunUpdates.
        m_starts.Remove(c);
        c->m_started = true;
        Refresh(c);
        c->Start();
    });
    m_starts.CompactIfSparse();
}

void Scene::RunUpdates(float dt) {
    m_updates.Walk([this, dt](Component* c) {
        c->Update(dt);
        // Once the flag is set the component leaves this list for good, as OnComponentAdded is the
        // one place that adds to it.
        if (c->m_noUpdate) m_updates.Remove(c);
    });
    m_updates.CompactIfSparse();
}

void Scene::RunLateUpdates(float dt) {
    m_lates.Walk([this, dt](Component* c) {
        c->LateUpdate(dt);
        if (c->m_noLateUpdate) m_lates.Remove(c);
    });
    m_lates.CompactIfSparse();
}

int Scene::AddInvoke(Component* c, std::function<void()> fn, float delay) {
    // Invokes and routines share this counter, which starts at 1, so 0 is free to mean all of a
    // component's invokes in CancelInvoke.
    int id = m_nextId++;
    m_invokeAdds.push_back({Handle<Component>(c), id, delay, std::move(fn)});
    return id;
}

void Scene::CancelInvoke(Component* c, int id) {
    auto match = [&](InvokeItem& it) { return it.owner.Get() == c && (id == 0 || it.id == id); };
    // Empties the function instead of erasing the item, because a callback may call this while
    // AdvanceInvokesAndRoutines walks the vector; that pass erases emptied items.
    for (auto& it : m_invokes)
        if (match(it)) it.fn = nullptr;
    for (auto& it : m_invokeAdds)
        if (match(it)) it.fn = nullptr;
}

int Scene::AddRoutine(Component* c, std::function<bool(float)> step,
                      Component::RoutinePhase phase) {
    int id = m_nextId++;
    m_routineAdds.push_back({Handle<Component>(c), id, phase, std::move(step)});
    return id;
}

void Scene::StopRoutine(Component* c, int id) {
    for (auto& r : m_routines)
        if (r.owner.Get() == c && r.id == id) r.stopped = true;
    for (auto& r : m_routineAdds)
        if (r.owner.Get() == c && r.id == id) r.stopped = true;
}

void Scene::AdvanceInvokesAndRoutines(float dt) {
    if (!m_invokeAdds.empty()) {
        for (auto& it : m_invokeAdds) m_invokes.push_back(std::move(it));
        m_invokeAdds.clear();
    }
    for (size_t i = 0; i < m_invokes.size(); ++i) {
        auto& it = m_invokes[i];
        if (!it.fn) continue;
        Component* owner = it.owner.Get();
        if (!owner || owner->m_destroyed) {
            it.fn = nullptr;
            continue;
        }
        // Time runs on while the owner is inactive, unlike for routines. A delay of 0.5 with dt
        // 0.2 goes to 0.3, 0.1, -0.1 and fires in the third pass.
        it.remaining -= dt;
        if (it.remaining <= 0) {
            // Moved out before the call so that a CancelInvoke from inside does not destroy the
            // function while it runs.
            auto fn = std::move(it.fn);
            it.fn = nullptr;
            fn();  // may add invokes: they go to m_invokeAdds
        }
    }
    m_invokes.erase(std::remove_if(m_invokes.begin(), m_invokes.end(),
                                   [](const InvokeItem& it) { return !it.fn; }),
                    m_invokes.end());
    RunRoutines(dt, Component::RoutinePhase::Update);
}

void Scene::RunEndOfFrameRoutines(float dt) {
    RunRoutines(dt, Component::RoutinePhase::EndOfFrame);
}

void Scene::RunRoutines(float dt, Component::RoutinePhase phase) {
    if (!m_routineAdds.empty()) {
        for (auto& r : m_routineAdds) m_routines.push_back(std::move(r));
        m_routineAdds.clear();
    }
    for (size_t i = 0; i < m_routines.size(); ++i) {
        auto& r = m_routines[i];
        if (r.stopped || r.phase != phase) continue;
        Component* owner = r.owner.Get();
        if (!owner || owner->m_destroyed) {
            r.stopped = true;
            continue;
        }
        // An inactive owner pauses the routine: it is kept, and its step gets none of the time
        // that passes meanwhile.
        if (!owner->isActiveAndEnabled()) continue;
        auto step = r.step;  // the vector may grow inside
        if (step(dt)) m_routines[i].stopped = true;
    }
    m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(),
                                    [](const RoutineItem& r) { return r.stopped; }),
                     m_routines.end());
}

void Scene::BroadcastPause(bool paused) {
    // A copy, so a handler may add components without disturbing the walk; those new ones are not
    // told of this pause.
    auto list = m_components;
    for (Component* c : list)
        if (c && !c->m_destroyed && c->m_awoken) c->OnApplicationPause(paused);
}

void Scene::BroadcastQuit() {
    auto list = m_components;
    for (Component* c : list)
        if (c && !c->m_destroyed && c->m_awoken) c->OnApplicationQuit();
}

void Scene::Clear() {
    auto roots = m_roots;
    for (GameObject* r : roots) Destroy(r);
    CommitDestroys();
    // Cleared after the destroys, because their callbacks may still add invokes and routines.
    m_invokes.clear();
    m_invokeAdds.clear();
    m_routines.clear();
    m_routineAdds.clear();
}

namespace {
// Depth first in scene order, active objects only; no allocation (callers may search per frame).
GameObject* FindActiveByName(GameObject& go, std::string_view name) {
    if (!go.activeInHierarchy()) return nullptr;
    if (go.name() == name) return &go;
    for (Transform* ch : go.transform().children())
        if (GameObject* found = FindActiveByName(ch->gameObject(), name)) return found;
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.find('/') != std::string_view::npos) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        // Roots sharing a name are tried in turn: for "UIRoot/GameMainWindow/callShop", each live
        // UIRoot is asked for "GameMainWindow/callShop" until one has it. Inactive objects are
        // found this way, but not by a bare name.
        for (GameObject* r : m_roots)
            if (r->name() == head && !r->destroyPending())
                if (Transform* t = r->transform().Find(path.substr(slash + 1)))
                    return &t->gameObject();
        return nullptr;
    }
    for (GameObject* r : m_roots)
        if (GameObject* found = FindActiveByName(*r, path)) return found;
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    // ForEach cannot stop early, so later visits do nothing once a match is kept. Inactive objects
    // count too.
    ForEach([&](GameObject& go) {
        if (!found && go.tag() == tag && !go.destroyPending()) found = &go;
    });
    return found;
}

namespace {
void Visit(GameObject& go, const std::function<void(GameObject&)>& fn, bool includeInactive) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    fn(go);
    for (Transform* ch : go.transform().children()) Visit(ch->gameObject(), fn, includeInactive);
}
}  // namespace

void Scene::ForEach(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    auto roots = m_roots;
    for (GameObject* r : roots) Visit(*r, fn, includeInactive);
}

}  // namespace eng
