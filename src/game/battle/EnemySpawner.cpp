#include "game/battle/EnemySpawner.h"

#include <algorithm>

#include "engine/resources/TemplateLoader.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Enemy.h"
#include "game/battle/GamePlay.h"
#include "game/core/Logs.h"
#include "game/state/GameData.h"
#include "game/tables/EnemyMeta.h"
#include "game/tables/LevelMeta.h"
#include "game/tables/MetaManager.h"

void EnemySpawner::StartLevel() {
    enemys.clear();
    isFail = false;
    const LevelMeta* level = GameData::getLevelMeta();
    if (!level) {
        Logs::ErrorOnce("no level row", GameData::getLevel(), GameData::getWave());
        snum = 0;
        return;
    }
    snum = level->enemyCount1 + level->enemyCount2;
    si = 0;
    senemyMeta = &MetaManager::enemyMetas().at(level->enemyId1);
    st = kSpacing / senemyMeta->speed;
}

void EnemySpawner::Update(float dt) {
    if (GameData::getNoviceGuideID() == 1 || snum <= 0 || !senemyMeta) return;
    st += dt;
    if (st < kSpacing / senemyMeta->speed) return;
    st = 0;
    const LevelMeta* level = GameData::getLevelMeta();
    if (!level) return;
    if (si >= level->enemyCount1) senemyMeta = &MetaManager::enemyMetas().at(level->enemyId2);
    const int id = senemyMeta->id;
    CreateEnemy(id, id > EnemyMeta::BossIdAbove || si >= level->enemyCount1);
    snum -= 1;
    si += 1;
}

Enemy* EnemySpawner::CreateEnemy(int id, bool boss) {
    const EnemyMeta& row = MetaManager::enemyMetas().at(id);
    eng::GameObject* under = parent.Get();
    eng::GameObject* go = eng::TemplateLoader::Instantiate(
        scene(), "Enemy/" + row.prefab, under ? &under->transform() : &transform());
    auto* e = go->GetComponent<Enemy>();
    if (!e) throw eng::TemplateError("Enemy/" + row.prefab + ": no Enemy component");
    e->spawner = this;
    e->GameInit(id, boss);
    e->SetActive();
    enemys.emplace_back(e);
    return e;
}

BigInteger EnemySpawner::LostPercent(const Enemy& ene) {
    const BigInteger& full = ene.meta->hp;
    return (full - ene.hp) * BigInteger(100) / full;
}

void EnemySpawner::EnemyDestroy(Enemy* ene) {
    if (!ene || !ene->meta) return;
    const BigInteger per = LostPercent(*ene);
    if (m_walking > 0) {
        // The list is being walked: clear the slot now, close the gap when the walk ends.
        for (auto& h : enemys)
            if (h.Get() == ene) h = nullptr;
        m_leftDuringWalk = true;
    } else {
        std::erase_if(enemys, [ene](const eng::Handle<Enemy>& h) { return !h || h.Get() == ene; });
    }
    const bool anyLeft = std::any_of(enemys.begin(), enemys.end(),
                                     [](const eng::Handle<Enemy>& h) { return bool(h); });
    if (!anyLeft && snum == 0)
        if (GamePlay* gp = GamePlay::Instance()) gp->WaveEnd(per);
}

void EnemySpawner::DropLeft() {
    m_leftDuringWalk = false;
    std::erase_if(enemys, [](const eng::Handle<Enemy>& h) { return !h; });
}

void EnemySpawner::EnemySurvival(Enemy*) {
    isFail = true;
}
