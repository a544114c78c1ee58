/*
 * Tests the root's handle before dereferencing the pool, then either hands the copy back or
 * destroys it.
 */
#include "game/battle/GameObjectPoolItem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameObjectPool.h"

void GameObjectPoolItem::release() {
    eng::GameObject* r = poolRoot.Get();
    if (!pool || !r || r->destroyPending() || pool->root() != r) {
        scene().Destroy(&gameObject());
        return;
    }
    pool->DestroyNode(&gameObject());
}
