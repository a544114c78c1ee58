#include "game/battle/TimeAutoDestroy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameObjectPoolItem.h"

void TimeAutoDestroy::Update(float dt) {
    _t += dt;
    if (_t < lifeTime) return;
    // A pooled copy goes back to its pool (and comes back enabled, its clock reset).
    if (auto* item = gameObject().GetComponent<GameObjectPoolItem>()) {
        item->release();
        return;
    }
    SetEnabled(false);
    scene().Destroy(&gameObject());
}
