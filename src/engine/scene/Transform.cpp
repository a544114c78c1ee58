/*
 * Computes world values from local ones and keeps the links of the tree consistent. World matrices
 * are built on demand through the parent chain, while rotation and scale are gathered by walking
 * up it. An object without a parent stands in the scene's root list instead of a child list, so
 * re-parenting and sibling moves edit one or the other. SetParent changes the links first, then
 * the position and the active state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

void Transform::RefreshWorld() const {
    m_world = m_parent ? m_parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
    m_worldStale = false;
}

Vec3 Transform::position() const {
    // Needs the parent's matrix alone: under an unrotated, unscaled parent at (10, 0), a local (2,
    // 3) is at (12, 3). The parent does not affect z.
    Vec2 p = m_parent ? m_parent->WorldMatrix().Apply(m_pos.xy()) : m_pos.xy();
    return {p.x, p.y, m_pos.z};
}

void Transform::SetPosition(Vec3 world) {
    Vec2 p = m_parent ? m_parent->WorldMatrix().Inverse().Apply(world.xy()) : world.xy();
    SetLocalPosition({p.x, p.y, world.z});
}

float Transform::rotationZ() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->m_parent) r += t->m_rot;
    return r;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_scale;
    for (const Transform* p = m_parent; p; p = p->m_parent)
        s = {s.x * p->m_scale.x, s.y * p->m_scale.y, s.z * p->m_scale.z};
    return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Copied before the links change, because MarkStale below gives up the cached matrix.
    const Mat3 world = WorldMatrix();
    Scene& scene = m_owner->scene();
    if (m_parent) {
        auto& v = m_parent->m_children;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        m_parent->m_owner->TouchSubtree();
    } else {
        scene.Unlink(m_owner);
    }
    m_parent = parent;
    MarkStale();
    if (parent) {
        parent->m_children.push_back(this);
        parent->m_owner->TouchSubtree();
    } else {
        scene.m_roots.push_back(m_owner);
    }
    if (worldPositionStays) {
        Mat3 local = parent ? parent->WorldMatrix().Inverse() * world : world;
        // Takes the translation alone: rotation and scale keep their local values, so their world
        // values can change.
        SetLocalPosition({local.tx, local.ty, m_pos.z});
    }
    bool parentActive = !parent || parent->m_owner->activeInHierarchy();
    m_owner->UpdateActiveInHierarchy(parentActive);
}

int Transform::GetSiblingIndex() const {
    const auto& v = m_parent ? m_parent->m_children : std::vector<Transform*>{};
    if (!m_parent) {
        const auto& roots = m_owner->scene().roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == m_owner) return int(i);
        return 0;
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == this) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) {
        auto& roots = m_owner->scene().m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), m_owner), roots.end());
        index = std::clamp(index, 0, int(roots.size()));
        roots.insert(roots.begin() + index, m_owner);
        return;
    }
    auto& v = m_parent->m_children;
    const auto at = std::find(v.begin(), v.end(), this);
    index = std::clamp(index, 0, int(v.size()) - 1);
    if (at - v.begin() == index) return;
    // The index counts places after the removal: moving A to 2 in A B C D gives B C A D.
    v.erase(at);
    v.insert(v.begin() + index, this);
    m_parent->m_owner->TouchSubtree();  // the order of children is part of the tree
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b/" works like "a/b"; an empty path returns this
        // transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first live child of that name is final: if it lacks the next part the result is
        // null, even when a later sibling of the same name has it.
        for (Transform* ch : cur->m_children)
            if (ch->m_owner->name() == part && !ch->m_owner->destroyPending()) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// True for the transform itself as well as for its ancestors.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

}  // namespace eng
