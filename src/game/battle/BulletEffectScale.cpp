/*
 * Grows the effect linearly while it is enabled and resets it to 1 on both enable and disable, so
 * a reused copy does not start at its old size.
 */
#include "game/battle/BulletEffectScale.h"

#include "engine/scene/GameObject.h"

void BulletEffectScale::OnEnable() {
    transform().SetLocalScale({1, 1, 1});
}

void BulletEffectScale::OnDisable() {
    transform().SetLocalScale({1, 1, 1});
}

void BulletEffectScale::Update(float dt) {
    const float g = scaleR * dt;
    transform().SetLocalScale(transform().localScale() + eng::Vec3{g, g, g});
}
