#include "game/battle/TimeAutoDestroy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void TimeAutoDestroy::Update(float dt) {
    _t += dt;
    if (_t < lifeTime) return;
    SetEnabled(false);
    scene().Destroy(&gameObject());
}
