/*
 * Feeds a wave's walkers onto the path one at a time and settles up when they leave. StartLevel
 * loads the counts and the timer, Update then calls CreateEnemy until snum reaches zero, and
 * EnemyDestroy reports the wave's end once nobody is left and nobody is still to come. Walkers
 * given to Recycle are stored per template and handed out again by TakeKept. Delayed coin payments
 * run beside this, queued by PayLater and settled in Update.
 */
#include "game/battle/EnemySpawner.h"

#include <algorithm>

#include "engine/resources/TemplateLoader.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Enemy.h"
#include "game/battle/GameObjectPoolItem.h"
#include "game/battle/GamePlay.h"
#include "game/core/Logs.h"
#include "game/core/TimeUtil.h"
#include "game/core/TutorialStep.h"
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
    // Starts the timer full so the first walker need not wait: at speed 60 the interval is 120 /
    // 60 = 2 seconds.
    st = kSpacing / senemyMeta->speed;
}

void EnemySpawner::Update(float dt) {
    // Runs before the early return, so coins still arrive after the last spawn.
    if (m_owedCount > 0) PayDue();
    if (GameData::getNoviceGuideID() == TutorialStep::BuyFirst || snum <= 0 || !senemyMeta) return;
    st += dt;
    if (st < kSpacing / senemyMeta->speed) return;
    st = 0;
    const LevelMeta* level = GameData::getLevelMeta();
    if (!level) return;
    // With counts 10 and 1, si 0 to 9 make the first kind and si 10 the second; the wait before
    // that switch still used the first kind's speed.
    if (si >= level->enemyCount1) senemyMeta = &MetaManager::enemyMetas().at(level->enemyId2);
    const int id = senemyMeta->id;
    CreateEnemy(id, id > EnemyMeta::BossIdAbove || si >= level->enemyCount1);
    snum -= 1;
    si += 1;
}

Enemy* EnemySpawner::CreateEnemy(int id, bool boss) {
    const EnemyMeta& row = MetaManager::enemyMetas().at(id);
    eng::GameObject* under = parent.Get();
    eng::Transform* at = under ? &under->transform() : &transform();
    int pool = -1;
    Enemy* e = TakeKept(row.prefab, pool);
    if (e) {
        eng::GameObject& go = e->gameObject();
        if (go.transform().parent() != at) go.transform().SetParent(at, false);
        // Reuse must come before GameInit, which sets up the new row on a restored body.
        e->Reuse();
        go.SetActive(true);
    } else {
        const std::string path = "Enemy/" + row.prefab;
        eng::GameObject* go = eng::TemplateLoader::Instantiate(scene(), path, at);
        e = go->GetComponent<Enemy>();
        if (!e) throw eng::TemplateError(path + ": no Enemy component");
    }
    e->poolIndex = pool;
    e->spawner = this;
    e->GameInit(id, boss);
    e->SetActive();
    enemys.emplace_back(e);
    return e;
}

Enemy* EnemySpawner::TakeKept(const std::string& prefab, int& pool) {
    for (size_t i = 0; i < m_kept.size(); ++i) {
        if (m_kept[i].prefab != prefab) continue;
        pool = int(i);
        auto& free = m_kept[i].free;
        while (!free.empty()) {
            Enemy* e = free.back().Get();
            free.pop_back();
            if (e && !e->gameObject().destroyPending()) return e;
        }
        return nullptr;
    }
    // Groups are only ever appended, so this index stays valid as the enemy's poolIndex.
    pool = int(m_kept.size());
    m_kept.push_back({prefab, {}});
    return nullptr;
}

bool EnemySpawner::Recycle(Enemy& ene) {
    eng::GameObject& go = ene.gameObject();
    if (ene.poolIndex < 0 || size_t(ene.poolIndex) >= m_kept.size() || go.destroyPending())
        return false;
    // Pooled hit effects left on it go back to their pools, as if it had been destroyed.
    eng::Transform& t = go.transform();
    // Goes backwards and rechecks the count because a release may take children out from under
    // this object.
    for (int i = t.childCount(); i-- > 0;)
        if (i < t.childCount())
            if (auto* item = t.GetChild(i)->gameObject().GetComponent<GameObjectPoolItem>())
                item->release();
    go.SetActive(false);
    go.RenewGeneration();
    ene.RenewGeneration();
    // Stored after the renewals: a handle taken earlier would be dead too.
    m_kept[size_t(ene.poolIndex)].free.emplace_back(&ene);
    return true;
}

void EnemySpawner::PayLater(const BigInteger& amount, float delay) {
    // Slots past m_owedCount are spent ones, reused with their number storage.
    if (m_owedCount == m_owed.size()) m_owed.emplace_back();
    Owed& o = m_owed[m_owedCount++];
    o.due = TimeUtil::GetCurrentTime() + double(delay);
    o.amount = amount;
}

void EnemySpawner::PayDue() {
    const double now = TimeUtil::GetCurrentTime();
    size_t kept = 0;
    for (size_t i = 0; i < m_owedCount; ++i) {
        if (now >= m_owed[i].due) {
            GameData::changeCoin(m_owed[i].amount);
            continue;
        }
        // Still owed: closes up in order; the swap keeps every number's storage.
        if (kept != i) {
            std::swap(m_owed[kept].due, m_owed[i].due);
            swap(m_owed[kept].amount, m_owed[i].amount);
        }
        kept++;
    }
    m_owedCount = kept;
}

size_t EnemySpawner::freeCount() const {
    size_t n = 0;
    for (const Kept& k : m_kept) n += k.free.size();
    return n;
}

void EnemySpawner::LostPercent(BigInteger& out, const Enemy& ene) {
    const BigInteger& full = ene.meta->hp;
    out = full;
    out -= ene.hp;
    // With 200 full and 50 left: 150 * 100 / 200 = 75.
    BigInteger::MulDiv(out, out, 100, full);
}

void EnemySpawner::EnemyDestroy(Enemy* ene) {
    if (!ene || !ene->meta) return;
    LostPercent(m_lost, *ene);
    const BigInteger& per = m_lost;
    // ForEachEnemy goes by index, so erasing during its walk would make it skip an enemy.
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
    // The list can be empty between two spawns, so snum must be zero too; per is the share lost by
    // the last one to leave.
    if (!anyLeft && snum == 0)
        if (GamePlay* gp = GamePlay::Instance()) gp->WaveEnd(per);
}

void EnemySpawner::DropLeft() {
    m_leftDuringWalk = false;
    std::erase_if(enemys, [](const eng::Handle<Enemy>& h) { return !h; });
}

void EnemySpawner::EnemySurvival(Enemy*) {
    // StartLevel clears the mark; spawning goes on regardless.
    isFail = true;
}
