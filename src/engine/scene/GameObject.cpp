/*
 * Keeps an object's components and active state, and passes messages down the tree. The hierarchy
 * state combines the parent's state, the object's own flag and any pending destroy, and a change
 * is pushed from parent to children. The scene is told of new components and state changes.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace eng {

GameObject::GameObject(Scene* scene, std::string name)
    : m_scene(scene), m_name(std::move(name)), m_transform(this) {}
GameObject::~GameObject() = default;

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_owner = this;
    // Owner and active note are set before the scene hears of the component, so it finds both
    // ready.
    raw->NoteActive(m_activeInHierarchy);
    m_components.push_back(std::move(c));
    TouchSubtree();
    m_scene->OnComponentAdded(raw);
    return raw;
}

void GameObject::TouchSubtree() {
    for (Transform* t = &m_transform; t; t = t->parent()) t->gameObject().m_subtreeVersion++;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Transform* p = m_transform.parent();
    // Under an inactive parent only the object's own flag changes; it takes effect once the parent
    // becomes active.
    UpdateActiveInHierarchy(!p || p->gameObject().activeInHierarchy());
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_activeSelf && !m_destroyPending;
    if (now == m_activeInHierarchy) {
        // Children may still differ if they were re-parented; only recurse on change.
        return;
    }
    m_activeInHierarchy = now;
    for (auto& c : m_components) c->NoteActive(now);
    m_scene->DeliverEnableState(*this);
    for (Transform* ch : m_transform.children()) ch->gameObject().UpdateActiveInHierarchy(now);
}

void GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        // Components added by a handler are reached too, because the size is read again on each
        // pass.
        if (c->m_destroyed) continue;
        for (const MessageEntry& e : c->Messages())
            if (e.name == name) e.fn(*c, arg);
    }
}

void GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) {
    SendMessage(name, arg);
    auto kids = m_transform.children();  // copy: receivers may re-parent
    for (Transform* ch : kids) ch->gameObject().BroadcastMessage(name, arg);
}

}  // namespace eng
