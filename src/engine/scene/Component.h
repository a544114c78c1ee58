#pragma once
// Base of every behaviour attached to a game object. Lifecycle: Awake when added (or when
// its template has been built), OnEnable/OnDisable with the active state, Start before the
// first Update, Update and LateUpdate every frame while active and enabled, OnDestroy
// when its object is destroyed at the end of the frame.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/scene/Message.h"

namespace eng {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *m_owner; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool e);
    // Enabled and the object active in the hierarchy (kept as those change: asked often).
    bool isActiveAndEnabled() const { return m_activeAndEnabled; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void Start() {}
    // The base versions only note that the type has none: the scene stops calling them.
    virtual void Update(float /*dt*/) { m_noUpdate = true; }
    virtual void LateUpdate(float /*dt*/) { m_noLateUpdate = true; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Components with a lower order update first; the root component uses a negative one.
    virtual int ExecutionOrder() const { return 0; }
    // Names this component answers when sent by message.
    virtual MessageTable Messages() const { return {}; }
    // True for what is drawn in world space; the scene keeps those in a list of their own
    // so drawing need not search every component.
    virtual bool IsWorldDrawn() const { return false; }
    // The registered type name ("Image", "Button", ...), for templates and errors.
    virtual const char* TypeName() const { return "Component"; }
    // A small number naming the concrete type, the same for every component of that type
    // (given on first use; see ComponentCast).
    uint32_t typeTag() const { return m_typeTag ? m_typeTag : AssignTypeTag(); }

    // Runs `fn` after `delay` seconds of frame time (stops with time scale 0); dropped if
    // this component is destroyed first. Returns an id for CancelInvoke.
    int Invoke(std::function<void()> fn, float delay);
    void CancelInvoke(int id);
    void CancelAllInvokes();
    // A routine is stepped once per frame until it returns true.
    enum class RoutinePhase { Update, EndOfFrame };
    int StartRoutine(std::function<bool(float dt)> step, RoutinePhase phase = RoutinePhase::Update);
    void StopRoutine(int id);

    // Which of the scene's per-frame lists a list field is for.
    enum List { kUpdateList, kLateList, kStartList, kListCount };

  private:
    friend class GameObject;
    friend class Scene;
    friend class UpdateList;
    uint32_t AssignTypeTag() const;
    void NoteActive(bool ownerActive) {
        m_activeAndEnabled = m_enabled && !m_destroyed && ownerActive;
    }

    GameObject* m_owner = nullptr;
    mutable uint32_t m_typeTag = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool m_destroyed = false;
    bool m_activeAndEnabled = false;
    bool m_noUpdate = false;
    bool m_noLateUpdate = false;
    bool m_moving = false;  // being moved to the back of the update order
    bool m_worldDrawn = false;
    bool m_due[kListCount] = {};
    uint32_t m_listPos[kListCount] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};  // none yet
    uint32_t m_sceneIndex = 0;  // in the scene's list of every component
};

}  // namespace eng
