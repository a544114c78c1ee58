#include "game/core/SceneExtensions.h"

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TransformTools.h"
#include "game/ui/UITools.h"

namespace {
eng::Transform* Of(eng::GameObject* obj) {
    return obj ? &obj->transform() : nullptr;
}
eng::RectTransform* RectOf(eng::GameObject* obj) {
    return obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
}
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
    TransformTools::DestroyAllChildren(Of(obj));
}

void SceneExtensions::setRectWidth(eng::GameObject* obj, float dw) {
    UITools::setRectWidth(RectOf(obj), dw);
}
void SceneExtensions::setRectHeight(eng::GameObject* obj, float dh) {
    UITools::setRectHeight(RectOf(obj), dh);
}
void SceneExtensions::changeRectWidth(eng::GameObject* obj, float dw) {
    UITools::changeRectWidth(RectOf(obj), dw);
}
void SceneExtensions::changeRectHeight(eng::GameObject* obj, float dh) {
    UITools::changeRectHeight(RectOf(obj), dh);
}

void SceneExtensions::SetAlpha(eng::Graphic* graphic, float a) {
    if (graphic) graphic->SetAlpha(eng::Clamp01(a));
}
