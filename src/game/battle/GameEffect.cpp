/*
 * Places two kinds of hit effect at a world position. The double damage effect comes from a pool
 * built on first use and torn down with this component; the critical effect is cloned for each hit
 * and hangs under the renderer it was given. Both return null when their prototype is not set.
 */
#include "game/battle/GameEffect.h"

#include <vector>

#include "engine/core/Context.h"
#include "engine/render/WorldRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Bullet.h"
#include "game/battle/GameObjectPool.h"

namespace {
struct GameEffectState {
    GameEffect* instance = nullptr;
};
GameEffectState& S() {
    return eng::Context::Current().Get<GameEffectState>();
}
}  // namespace

GameEffect::GameEffect() = default;
GameEffect::~GameEffect() = default;

GameEffect* GameEffect::Instance() {
    return S().instance;
}

void GameEffect::Awake() {
    S().instance = this;
}

void GameEffect::OnDestroy() {
    // A later Awake may have replaced the instance, and that one must stay registered.
    if (S().instance == this) S().instance = nullptr;
    if (m_doubleDamage) m_doubleDamage->Destroy();
    m_doubleDamage.reset();
}

eng::GameObject* GameEffect::DoubleDamage(eng::Vec3 position) {
    eng::GameObject* proto = doubleDamage.Get();
    if (!proto) return nullptr;
    // The pool is created beside the prototype, under the same parent, and kept for later hits.
    if (!m_doubleDamage)
        m_doubleDamage =
            GameObjectPool::Create(proto->transform().parent(), proto, kDoubleDamageCopies);
    // Shown afresh (scale and clock reset) by the pool; drawn first where it is placed here.
    eng::GameObject* copy = m_doubleDamage->GetNode();
    copy->transform().SetPosition(position);
    return copy;
}

eng::GameObject* GameEffect::GetDamage(eng::Vec3 position, eng::WorldRenderer& renderer) {
    eng::GameObject* proto = critEffect.Get();
    if (!proto) return nullptr;
    // As a child of the struck renderer, the copy follows it as it moves.
    eng::GameObject* copy = eng::TemplateLoader::Clone(*proto, &renderer.transform());
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->SetActive(true);
    std::vector<eng::WorldRenderer*> renderers;
    copy->GetComponentsInChildren(renderers, true);
    for (auto* r : renderers) {
        // Layer and order are read at the moment of the hit, so the effect sits kHitEffectLift
        // above the body's order at that time.
        r->sortingLayerName = renderer.sortingLayerName;
        r->sortingOrder = renderer.sortingOrder + Bullet::kHitEffectLift;
    }
    return copy;
}
