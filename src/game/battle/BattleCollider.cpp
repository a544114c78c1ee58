#include "game/battle/BattleCollider.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

bool BattleCollider::Contains(eng::Vec2 world) const {
    const eng::Transform& t = transform();
    const eng::Vec3 s = t.lossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    const eng::Vec2 centre = t.position().xy() + eng::Vec2{offset.x * sx, offset.y * sy};
    const eng::Vec2 d = world - centre;
    if (radius > 0) {
        const float r = radius * std::max(sx, sy);
        return d.x * d.x + d.y * d.y <= r * r;
    }
    return std::fabs(d.x) <= size.x * sx * 0.5f && std::fabs(d.y) <= size.y * sy * 0.5f;
}

eng::GameObject* BattleCollider::Pick(const eng::Scene& scene, eng::Vec2 world) {
    eng::GameObject* hit = nullptr;
    scene.ForEach(
        [&](eng::GameObject& go) {
            if (!go.activeInHierarchy() || go.destroyPending()) return;
            auto* c = go.GetComponent<BattleCollider>();
            if (c && c->enabled() && c->Contains(world)) hit = &go;
        },
        false);
    return hit;
}
