#pragma once
// A pool of copies of one template object, for things made many times a second (bullets).
// A plain object owned by whoever fires: it keeps a root scene object
// "_GameObjectPool_root" under the owner's parent, and every pooled copy lives under that
// root, inactive while free. Free copies are handed out in the order they came back. The
// pool never shrinks; Destroy() removes the root and with it every copy, free or in use.
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class GameObjectPool {
  public:
    static constexpr const char* kRootName = "_GameObjectPool_root";

    explicit GameObjectPool(eng::Transform* parent);
    ~GameObjectPool();
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    static std::unique_ptr<GameObjectPool> Create(eng::Transform* parent);
    static std::unique_ptr<GameObjectPool> Create(eng::Transform* parent, eng::GameObject* pre,
                                                  int cap);

    void SetPre(eng::GameObject* pre, int cap);
    void CreateOne();
    // A free copy, activated; an unpooled empty "_temp__n" object when there is no template.
    eng::GameObject* GetNode();
    void DestroyNode(eng::GameObject* obj);
    void Destroy();

    eng::GameObject* root() const { return m_root.Get(); }
    size_t freeCount() const { return obs.size(); }

    std::vector<eng::Handle<eng::GameObject>> obs;
    eng::Handle<eng::GameObject> pre;

  private:
    eng::Handle<eng::GameObject> m_root;
};
