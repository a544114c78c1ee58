#pragma once
// Position, z rotation and scale of a game object, its parent and its ordered children.
// The world matrix is cached: a change of the local values or of the parent marks this
// transform and everything below it stale, and the next read recomputes only what is stale.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : m_owner(owner) {}

    GameObject& gameObject() const { return *m_owner; }

    Vec3 localPosition() const { return m_pos; }
    void SetLocalPosition(Vec3 p) {
        if (p.x != m_pos.x || p.y != m_pos.y) MarkStale();
        m_pos = p;
    }
    float localRotationZ() const { return m_rot; }  // degrees
    void SetLocalRotationZ(float deg) {
        if (deg != m_rot) MarkStale();
        m_rot = deg;
    }
    Vec3 localScale() const { return m_scale; }
    void SetLocalScale(Vec3 s) {
        if (s.x != m_scale.x || s.y != m_scale.y) MarkStale();
        m_scale = s;
    }

    Mat3 LocalMatrix() const { return Mat3::TRS(m_pos.xy(), m_rot, m_scale.xy()); }
    const Mat3& WorldMatrix() const {
        if (m_worldStale) RefreshWorld();
        return m_world;
    }
    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    float rotationZ() const;  // world degrees
    Vec3 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    Transform* parent() const { return m_parent; }
    // Re-parents; with worldPositionStays the world position is kept.
    void SetParent(Transform* parent, bool worldPositionStays = false);
    int childCount() const { return int(m_children.size()); }
    Transform* GetChild(int i) const { return m_children[size_t(i)]; }
    const std::vector<Transform*>& children() const { return m_children; }
    // Room for `n` children, for an object that takes and gives back children in play.
    void ReserveChildren(size_t n) { m_children.reserve(n); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Descendant by a name path ("a/b/c"); null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

  private:
    friend class Scene;
    friend class GameObject;
    // A stale transform has only stale descendants, so marking stops at the first stale one.
    void MarkStale() {
        if (m_worldStale) return;
        m_worldStale = true;
        for (Transform* ch : m_children) ch->MarkStale();
    }
    void RefreshWorld() const;

    GameObject* m_owner;
    mutable Mat3 m_world;
    mutable bool m_worldStale = true;
    Vec3 m_pos;
    float m_rot = 0;
    Vec3 m_scale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

}  // namespace eng
