#pragma once
// Shortcuts that change one part of an object's transform and leave the rest. Each takes
// the transform or its object; a null one is ignored. Stateless.
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class SceneExtensions {
  public:
    static void setLocalPositionX(eng::Transform* trans, float dx);
    static void setLocalPositionX(eng::GameObject* obj, float dx);
    static void setLocalPositionY(eng::Transform* trans, float dy);
    static void setLocalPositionY(eng::GameObject* obj, float dy);
    static void setLocalPositionXY(eng::Transform* trans, float dx, float dy);
    static void setLocalPositionXY(eng::GameObject* obj, float dx, float dy);
    // Degrees about z (the only rotation a 2-D transform has).
    static void setLocalRotationZ(eng::Transform* trans, float dz);
    static void setLocalRotationZ(eng::GameObject* obj, float dz);
    // Every child of the object, last first.
    static void destroyAllChildren(eng::GameObject* obj);
};
