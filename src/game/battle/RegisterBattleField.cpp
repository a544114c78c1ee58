/*
 * Ties the names used in templates to the battlefield component classes and to the members a
 * template may fill in. One call writes it all into the shared component registry; each Define
 * names a type, and the Field calls chained to it pair a text name with a pointer to member. The
 * text and the member are separate, so renaming a member in C++ leaves the name that templates use
 * unchanged.
 */
#include "game/battle/RegisterBattleField.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/battle/BattleCollider.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySke.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GameManager.h"
#include "game/battle/GamePlay.h"
#include "game/battle/HealthBar.h"
#include "game/battle/MapGrid.h"
#include "game/battle/PathNode.h"
#include "game/battle/TimeAutoDestroy.h"

void RegisterBattleFieldComponents() {
    auto& reg = eng::ComponentRegistry::Instance();
    reg.Define<BattleCollider>("BattleCollider")
        .Field("radius", &BattleCollider::radius)
        .Field("size", &BattleCollider::size)
        .Field("offset", &BattleCollider::offset);
    // The two directions are separate fields: filling one in does not set the other, as
    // PathNode::SetNext would.
    reg.Define<PathNode>("PathNode")
        .Field("m_next", &PathNode::m_next)
        .Field("m_parent", &PathNode::m_parent);
    reg.Define<GameManager>("GameManager")
        .Field("m_debug", &GameManager::m_debug)
        .Field("m_PathNodes", &GameManager::m_PathNodes);
    reg.Define<MapGrid>("MapGrid")
        .Field("spSelect", &MapGrid::spSelect)
        .Field("spLock", &MapGrid::spLock)
        .Field("labelLock", &MapGrid::labelLock)
        .Field("spParent", &MapGrid::spParent);
    reg.Define<EnemySpawner>("EnemySpawner").Field("parent", &EnemySpawner::parent);
    reg.Define<GamePlay>("GamePlay")
        .Field("mainCamera", &GamePlay::mainCamera)
        .Field("enemySpawner", &GamePlay::enemySpawner)
        .Field("defenderManager", &GamePlay::defenderManager);
    reg.Define<Enemy>("Enemy")
        .Field("id", &Enemy::id)
        .Field("ske", &Enemy::ske)
        .Field("skeParent", &Enemy::skeParent)
        .Field("hitPosition", &Enemy::hitPosition)
        .Field("dieSound", &Enemy::dieSound)
        .Field("noOffAnim", &Enemy::noOffAnim)
        .Field("healthBar", &Enemy::healthBar);
    // No fields are bound here; the type is registered by name alone.
    reg.Define<EnemySke>("EnemySke");
    reg.Define<HealthBar>("HealthBar");
    // The elapsed time `_t` is left out because OnEnable sets it back to zero; only the lifetime
    // is set per template.
    reg.Define<TimeAutoDestroy>("TimeAutoDestroy").Field("lifeTime", &TimeAutoDestroy::lifeTime);
}
