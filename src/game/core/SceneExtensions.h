#pragma once
// Shortcuts that change one part of an object's transform, rectangle or colour and leave
// the rest. Each takes the transform or its object; a null one (or an object without a
// rectangle, for the rectangle ones) is ignored. Stateless.
namespace eng {
class GameObject;
class Graphic;
class RectTransform;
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
    // The size delta of the object's rectangle on one axis: set, or add to it.
    static void setRectWidth(eng::RectTransform* trans, float dw);
    static void setRectHeight(eng::RectTransform* trans, float dh);
    static void changeRectWidth(eng::RectTransform* trans, float dw);
    static void changeRectHeight(eng::RectTransform* trans, float dh);
    static void setRectWidth(eng::GameObject* obj, float dw);
    static void setRectHeight(eng::GameObject* obj, float dh);
    static void changeRectWidth(eng::GameObject* obj, float dw);
    static void changeRectHeight(eng::GameObject* obj, float dh);
    // The colour's alpha, clamped to 0..1; red, green and blue stay.
    static void SetAlpha(eng::Graphic* graphic, float a);
    // Every child of the object, last first.
    static void destroyAllChildren(eng::GameObject* obj);
};
