/*
 * Hands out clones of a template and takes them back, growing by one when none is free. Free
 * copies wait in obs, where GetNode() takes from the front and DestroyNode() appends; a copy in
 * use is in no list. Each clone carries a GameObjectPoolItem that leads it back here. An owner
 * calls Destroy() before deleting the pool, since the destructor leaves the root object in the
 * scene.
 */
#include "game/battle/GameObjectPool.h"

#include <string>

#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameObjectPoolItem.h"

namespace {
struct PoolState {
    int tempCount = 0;
};
}  // namespace

GameObjectPool::GameObjectPool(eng::Transform* parent) {
    eng::GameObject* r = eng::Engine::Current().scene().CreateGameObject(kRootName, parent);
    r->transform().SetLocalPosition({0, 0, 0});
    m_root = r;
}

GameObjectPool::~GameObjectPool() = default;

std::unique_ptr<GameObjectPool> GameObjectPool::Create(eng::Transform* parent) {
    return std::make_unique<GameObjectPool>(parent);
}

std::unique_ptr<GameObjectPool> GameObjectPool::Create(eng::Transform* parent, eng::GameObject* pre,
                                                       int cap) {
    auto p = std::make_unique<GameObjectPool>(parent);
    p->SetPre(pre, cap);
    return p;
}

void GameObjectPool::SetPre(eng::GameObject* p, int cap) {
    pre = p;
    for (int i = 0; i < cap; ++i) CreateOne();
}

void GameObjectPool::CreateOne() {
    eng::GameObject* t = pre.Get();
    eng::GameObject* r = m_root.Get();
    if (!t || !r) return;
    eng::GameObject* copy = eng::TemplateLoader::Clone(*t, &r->transform());
    if (!copy) return;  // the loader has logged why
    auto* item = copy->AddComponent<GameObjectPoolItem>();
    // A raw pointer can outlive the pool, so the item also gets the root's handle to check first.
    item->pool = this;
    item->poolRoot = r;
    copy->SetActive(false);
    obs.emplace_back(copy);
}

eng::GameObject* GameObjectPool::GetNode() {
    // Drop copies destroyed behind the pool's back.
    std::erase_if(obs, [](const eng::Handle<eng::GameObject>& h) { return !h; });
    if (obs.empty()) CreateOne();
    if (obs.empty()) {
        // Reached when CreateOne() could add nothing. The counter belongs to the context, so the
        // names run on across pools.
        int& n = eng::Context::Current().Get<PoolState>().tempCount;
        return eng::Engine::Current().scene().CreateGameObject("_temp__" + std::to_string(n++));
    }
    eng::GameObject* go = obs.front().Get();
    obs.erase(obs.begin());
    go->SetActive(true);
    return go;
}

void GameObjectPool::DestroyNode(eng::GameObject* obj) {
    eng::GameObject* r = m_root.Get();
    if (!obj || !r) return;
    // The user may have moved the copy elsewhere, and Destroy() removes only what hangs under the
    // root.
    if (obj->transform().parent() != &r->transform()) obj->transform().SetParent(&r->transform());
    obj->SetActive(false);
    for (auto& h : obs)
        if (h.Get() == obj) return;  // already free: a second release is harmless
    obs.emplace_back(obj);
}

void GameObjectPool::Destroy() {
    obs.clear();
    if (eng::GameObject* r = m_root.Get()) r->scene().Destroy(r);
    // Without a root, CreateOne() and DestroyNode() do nothing from here on.
    m_root.Reset();
}
