#pragma once
// The marker on every pooled copy: gives the copy back to its pool, or destroys it when
// the pool is gone.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class GameObjectPool;

class GameObjectPoolItem : public eng::Component {
  public:
    GameObjectPool* pool = nullptr;
    // The pool's root when the item joined; tells a destroyed pool apart from a live one.
    eng::Handle<eng::GameObject> poolRoot;

    const char* TypeName() const override { return "GameObjectPoolItem"; }
    void release();
};
