/*
 * Finds the battle object under a world point. Constructor and destructor keep a shared list of
 * live colliders, which Pick tests first; when the answer could depend on scene order it falls
 * back to PickByWalk. Both must agree on the winner: the last hit in the order the scene is
 * walked.
 */
#include "game/battle/BattleCollider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

bool BattleCollider::Contains(eng::Vec2 world) const {
    const eng::Transform& t = transform();
    const eng::Vec3 s = t.lossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    const eng::Vec2 centre = t.position().xy() + eng::Vec2{offset.x * sx, offset.y * sy};
    const eng::Vec2 d = world - centre;
    if (radius > 0) {
        // A circle stays a circle under uneven scale: radius 2 at scale (1, 3) reaches 6 in every
        // direction.
        const float r = radius * std::max(sx, sy);
        return d.x * d.x + d.y * d.y <= r * r;
    }
    // size is the full width and height, so width 4 at scale 2 reaches 4 to either side of the
    // centre.
    return std::fabs(d.x) <= size.x * sx * 0.5f && std::fabs(d.y) <= size.y * sy * 0.5f;
}

namespace {
// Every live collider: a pick tests these few instead of walking the whole scene.
std::vector<BattleCollider*>& LiveColliders() {
    static std::vector<BattleCollider*> colliders;
    return colliders;
}

bool IsAncestor(const eng::Transform& ancestor, const eng::Transform& t) {
    for (const eng::Transform* p = t.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}
}  // namespace

BattleCollider::BattleCollider() {
    LiveColliders().push_back(this);
}

BattleCollider::~BattleCollider() {
    auto& v = LiveColliders();
    // The list holds plain pointers, so a destroyed collider must leave it before the next pick.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

eng::GameObject* BattleCollider::Pick(const eng::Scene& scene, eng::Vec2 world) {
    std::vector<eng::GameObject*> hits;
    for (BattleCollider* c : LiveColliders()) {
        // The list is shared by all scenes, so colliders of other scenes are skipped here.
        if (&c->scene() != &scene || !c->enabled()) continue;
        eng::GameObject& go = c->gameObject();
        if (!go.activeInHierarchy() || go.destroyPending() || !c->Contains(world)) continue;
        // The walk asks each object for its first collider only.
        if (go.GetComponent<BattleCollider>() != c) return PickByWalk(scene, world);
        hits.push_back(&go);
    }
    if (hits.empty()) return nullptr;
    // Hits on one line of descent: the deepest is visited last. Anything else needs the
    // scene order, which only the walk knows.
    eng::GameObject* deepest = hits.front();
    for (eng::GameObject* h : hits)
        if (IsAncestor(deepest->transform(), h->transform())) deepest = h;
    // Two overlapping siblings fail this test, as neither is the other's ancestor, and the walk
    // decides.
    for (eng::GameObject* h : hits)
        if (h != deepest && !IsAncestor(h->transform(), deepest->transform()))
            return PickByWalk(scene, world);
    return deepest;
}

eng::GameObject* BattleCollider::PickByWalk(const eng::Scene& scene, eng::Vec2 world) {
    eng::GameObject* hit = nullptr;
    scene.ForEach(
        [&](eng::GameObject& go) {
            if (!go.activeInHierarchy() || go.destroyPending()) return;
            auto* c = go.GetComponent<BattleCollider>();
            // A later hit overwrites an earlier one, so the last object visited wins.
            if (c && c->enabled() && c->Contains(world)) hit = &go;
        },
        false);
    return hit;
}
