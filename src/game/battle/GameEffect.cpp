#include "game/battle/GameEffect.h"

#include <vector>

#include "engine/core/Context.h"
#include "engine/render/WorldRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Bullet.h"

namespace {
struct GameEffectState {
    GameEffect* instance = nullptr;
};
GameEffectState& S() {
    return eng::Context::Current().Get<GameEffectState>();
}
}  // namespace

GameEffect* GameEffect::Instance() {
    return S().instance;
}

void GameEffect::Awake() {
    S().instance = this;
}

void GameEffect::OnDestroy() {
    if (S().instance == this) S().instance = nullptr;
}

eng::GameObject* GameEffect::DoubleDamage(eng::Vec3 position) {
    eng::GameObject* proto = doubleDamage.Get();
    if (!proto) return nullptr;
    eng::GameObject* copy = eng::TemplateLoader::Clone(*proto, proto->transform().parent());
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->SetActive(true);
    return copy;
}

eng::GameObject* GameEffect::GetDamage(eng::Vec3 position, eng::WorldRenderer& renderer) {
    eng::GameObject* proto = critEffect.Get();
    if (!proto) return nullptr;
    eng::GameObject* copy = eng::TemplateLoader::Clone(*proto, &renderer.transform());
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->SetActive(true);
    std::vector<eng::WorldRenderer*> renderers;
    copy->GetComponentsInChildren(renderers, true);
    for (auto* r : renderers) {
        r->sortingLayerName = renderer.sortingLayerName;
        r->sortingOrder = renderer.sortingOrder + Bullet::kHitEffectLift;
    }
    return copy;
}
