#pragma once
// Owns every game object of a run and drives the component lifecycle: pending starts,
// updates in creation order (lower execution order first), per-component invokes and
// routines on the frame clock, and the destroys queued during the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/UpdateList.h"

namespace eng {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Queues the object and its descendants for destruction at the end of the frame. It is
    // deactivated at once (it neither updates nor draws nor receives clicks again).
    void Destroy(GameObject* go);
    // Destroys now; only outside the update walk (tests, shutdown).
    void DestroyImmediate(GameObject* go);
    // Puts the components of `go` and its descendants at the back of the update order, as
    // if just made: during the update walk they are next updated in the following frame. For
    // kept objects handed out again. Allocates nothing once the lists have grown.
    void MoveToBack(GameObject& go);

    const std::vector<GameObject*>& roots() const { return m_roots; }
    // A scene path by name ("UIRoot/GameMainWindow/callShop"), or a bare name meaning the
    // first active object of that name in scene order.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // Visits every object depth first in scene order.
    void ForEach(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;
    size_t objectCount() const { return m_objects.size(); }
    size_t componentCount() const { return m_components.size() - m_componentHoles; }
    // Components drawn in world space (IsWorldDrawn), live ones, in creation order.
    const std::vector<Component*>& worldDrawn() const { return m_worldDrawn; }

    // While constructing (template instantiation), Awake/OnEnable of added components are
    // held back until EndConstruct, so components see their settings and siblings.
    void BeginConstruct();
    void EndConstruct();

    // --- frame phases, called by the engine ---
    void RunStarts();
    void RunUpdates(float dt);
    void AdvanceInvokesAndRoutines(float dt);
    void RunLateUpdates(float dt);
    void RunEndOfFrameRoutines(float dt);
    void CommitDestroys();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    // Destroys everything (end of run).
    void Clear();

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void OnComponentAdded(Component* c);
    void Awaken(Component* c);
    void DeliverEnableState(GameObject& go);
    void DeliverEnable(Component* c);
    // Puts `c` in or out of the lists of what is due (start, update, late update) after
    // its started / enabled / destroyed state changed.
    void Refresh(Component* c);
    void Forget(Component* c);
    void Unlink(GameObject* go);
    void DestroyTree(GameObject* go);
    void MarkDestroy(GameObject* go);

    struct InvokeItem {
        Handle<Component> owner;
        int id;
        float remaining;
        std::function<void()> fn;
    };
    struct RoutineItem {
        Handle<Component> owner;
        int id;
        Component::RoutinePhase phase;
        std::function<bool(float)> step;
        bool stopped = false;
    };
    int AddInvoke(Component* c, std::function<void()> fn, float delay);
    void CancelInvoke(Component* c, int id);
    int AddRoutine(Component* c, std::function<bool(float)> step, Component::RoutinePhase phase);
    void StopRoutine(Component* c, int id);
    void RunRoutines(float dt, Component::RoutinePhase phase);
    // Marks the components of `go` and its descendants moving and collects them in m_moved.
    bool MarkMoving(GameObject& go);
    void CompactComponents();

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<Component*> m_components;  // update order, with holes (null) left by destroys
    size_t m_componentHoles = 0;
    UpdateList m_updates{Component::kUpdateList}, m_lates{Component::kLateList};
    // Awoken and not yet started, in the order they woke; due once active and enabled.
    UpdateList m_starts{Component::kStartList};
    std::vector<Component*> m_worldDrawn;
    std::vector<Component*> m_moved;  // scratch of MoveToBack
    bool m_worldDrawnGone = false;
    std::vector<Component*> m_constructing;
    std::vector<GameObject*> m_destroyQueue;
    std::vector<InvokeItem> m_invokes, m_invokeAdds;
    std::vector<RoutineItem> m_routines, m_routineAdds;
    int m_nextId = 1;
    int m_constructDepth = 0;
    bool m_componentsDirty = false;
    bool m_needsSort = false;
};

}  // namespace eng
