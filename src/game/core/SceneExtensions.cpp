/*
 * Changes one part of a position or size by reading the current value, altering that part and
 * writing the whole back. The overloads that take an object look up its transform or rectangle and
 * call the matching overload; a null passes through the lookup and is dropped by the null test at
 * the end of the chain.
 */
#include "game/core/SceneExtensions.h"

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TransformTools.h"

namespace {
eng::Transform* Of(eng::GameObject* obj) {
    return obj ? &obj->transform() : nullptr;
}
// Also null for an object without a rectangle, which SetSize then ignores.
eng::RectTransform* RectOf(eng::GameObject* obj) {
    return obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
}
// Axis 0 is the width, any other value the height. With a size delta of (100, 50), axis 0 and
// value 20, the result is (120, 50) when adding and (20, 50) when setting.
void SetSize(eng::RectTransform* trans, int axis, float value, bool add) {
    if (!trans) return;
    eng::Vec2 sd = trans->sizeDelta();
    float& v = axis == 0 ? sd.x : sd.y;
    v = add ? v + value : value;
    trans->SetSizeDelta(sd);
}
// The member pointer picks the coordinate, so x and y share this one read, change and write.
void SetLocalAxis(eng::Transform* trans, float eng::Vec3::*axis, float v) {
    if (!trans) return;
    eng::Vec3 p = trans->localPosition();
    p.*axis = v;
    trans->SetLocalPosition(p);
}
}  // namespace

void SceneExtensions::setLocalPositionX(eng::Transform* trans, float dx) {
    SetLocalAxis(trans, &eng::Vec3::x, dx);
}
void SceneExtensions::setLocalPositionX(eng::GameObject* obj, float dx) {
    setLocalPositionX(Of(obj), dx);
}

void SceneExtensions::setLocalPositionY(eng::Transform* trans, float dy) {
    SetLocalAxis(trans, &eng::Vec3::y, dy);
}
void SceneExtensions::setLocalPositionY(eng::GameObject* obj, float dy) {
    setLocalPositionY(Of(obj), dy);
}

void SceneExtensions::setLocalPositionXY(eng::Transform* trans, float dx, float dy) {
    if (!trans) return;
    // One write sets both axes, with the present z put back.
    trans->SetLocalPosition({dx, dy, trans->localPosition().z});
}
void SceneExtensions::setLocalPositionXY(eng::GameObject* obj, float dx, float dy) {
    setLocalPositionXY(Of(obj), dx, dy);
}

void SceneExtensions::setLocalRotationZ(eng::Transform* trans, float dz) {
    if (trans) trans->SetLocalRotationZ(dz);
}
void SceneExtensions::setLocalRotationZ(eng::GameObject* obj, float dz) {
    setLocalRotationZ(Of(obj), dz);
}

void SceneExtensions::destroyAllChildren(eng::GameObject* obj) {
    // The children are only queued for destruction, so code that runs right after may still find
    // them.
    TransformTools::DestroyAllChildren(Of(obj));
}

void SceneExtensions::setRectWidth(eng::RectTransform* trans, float dw) {
    SetSize(trans, 0, dw, false);
}
void SceneExtensions::changeRectWidth(eng::RectTransform* trans, float dw) {
    SetSize(trans, 0, dw, true);
}
void SceneExtensions::setRectHeight(eng::RectTransform* trans, float dh) {
    SetSize(trans, 1, dh, false);
}
void SceneExtensions::changeRectHeight(eng::RectTransform* trans, float dh) {
    SetSize(trans, 1, dh, true);
}
void SceneExtensions::setRectWidth(eng::GameObject* obj, float dw) {
    setRectWidth(RectOf(obj), dw);
}
void SceneExtensions::setRectHeight(eng::GameObject* obj, float dh) {
    setRectHeight(RectOf(obj), dh);
}
void SceneExtensions::changeRectWidth(eng::GameObject* obj, float dw) {
    changeRectWidth(RectOf(obj), dw);
}
void SceneExtensions::changeRectHeight(eng::GameObject* obj, float dh) {
    changeRectHeight(RectOf(obj), dh);
}

void SceneExtensions::SetAlpha(eng::Graphic* graphic, float a) {
    // 1.5 becomes 1 and -0.2 becomes 0.
    if (graphic) graphic->SetAlpha(eng::Clamp01(a));
}
