#pragma once
// Position, z rotation and scale of a game object, its parent and its ordered children.
// World values are computed on demand by walking up the parents.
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
    void SetLocalPosition(Vec3 p) { m_pos = p; }
    float localRotationZ() const { return m_rot; }  // degrees
    void SetLocalRotationZ(float deg) { m_rot = deg; }
    Vec3 localScale() const { return m_scale; }
    void SetLocalScale(Vec3 s) { m_scale = s; }

    Mat3 LocalMatrix() const { return Mat3::TRS(m_pos.xy(), m_rot, m_scale.xy()); }
    Mat3 WorldMatrix() const;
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
    GameObject* m_owner;
    Vec3 m_pos;
    float m_rot = 0;
    Vec3 m_scale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

}  // namespace eng
