/*
 * Spawns one enemy for each distinct prefab in the enemy tables, walks it a few frames, kills it
 * with damage equal to its health and waits for its handle to empty. The error count is reset
 * first, so errors logged earlier do not fail the run.
 */
#include <map>
#include <set>

#include "BattleFieldFixture.h"
#include "engine/core/Log.h"
#include "game/battle/Enemy.h"
#include "game/battle/HealthBar.h"
#include "game/tables/EnemyMeta.h"
#include "game/tables/MetaManager.h"

using battletest::BattleFieldFixture;

namespace {

// Every enemy the tables name has its template, and each one walks, dies and leaves
// without an error.
TEST_F(BattleFieldFixture, EveryEnemyOfTheTablesHasAWorkingTemplate) {
    GamePlay::hooks().showGameResult = [](int, const std::string&, std::function<void()>) {};
    std::set<std::string> prefabs;
    std::map<std::string, int> idOf;
    // Rows may share a prefab: insert reports true for the first one only, so that row's id stands
    // for the prefab.
    for (const auto& [id, row] : MetaManager::enemyMetas())
        if (prefabs.insert(row.prefab).second) idOf[row.prefab] = id;
    EXPECT_EQ(prefabs.size(), 36u);
    eng::EngineLog::ResetCounts();
    for (const auto& [prefab, id] : idOf) {
        SCOPED_TRACE(prefab);
        Enemy* e = spawner->CreateEnemy(id, id > EnemyMeta::BossIdAbove);
        eng::Handle<Enemy> h(e);
        Frames(3);
        ASSERT_TRUE(h);
        EXPECT_GT(e->moveDistance, 0);
        ASSERT_TRUE(e->healthBar);
        e->GetDamage(e->hp, true);
        Frames(60);
        EXPECT_FALSE(h);
    }
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}

}  // namespace
