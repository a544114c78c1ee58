#pragma once
// Makes the enemies of the current wave: the first group, then the second (always
// bosses), one every 120 / speed seconds (the time the current kind takes to walk 120
// units), the first at once. Keeps the wave's enemies in creation order and ends the wave
// when the last has left. One per battlefield, under the battle controller.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/BigInteger.h"

class Enemy;
class EnemyMeta;
namespace eng {
class GameObject;
}

class EnemySpawner : public eng::Component {
  public:
    static constexpr float kSpacing = 120;

    eng::Handle<eng::GameObject> parent;
    std::vector<eng::Handle<Enemy>> enemys;
    bool isFail = false;
    int snum = 0;
    int si = 0;
    float st = 0;
    const EnemyMeta* senemyMeta = nullptr;

    const char* TypeName() const override { return "EnemySpawner"; }
    void Update(float dt) override;

    void GameInit() {}
    void StartLevel();
    // A new walker of enemy row `id`, taken from the kept ones of its template when one is
    // free.
    Enemy* CreateEnemy(int id, bool boss);
    void EnemyDestroy(Enemy* ene);
    // Keeps an enemy that left for the next walker of its template: it is hidden and every
    // old handle to it goes dead. False when it is not one of this spawner's (destroy it).
    bool Recycle(Enemy& ene);
    // Pays `amount` coins `delay` seconds from now on the wall clock, as the game's timers do,
    // from kept numbers: a kill's pay allocates nothing once they have grown.
    void PayLater(const BigInteger& amount, float delay);
    // Kept enemies free for re-use, over all templates.
    size_t freeCount() const;
    // Visits the wave's enemies in creation order without copying the list; an enemy that
    // leaves during the walk is dropped after it.
    template <class F>
    void ForEachEnemy(F&& visit) {
        m_walking++;
        for (size_t i = 0; i < enemys.size(); ++i)
            if (Enemy* e = enemys[i].Get()) visit(*e);
        if (--m_walking == 0 && m_leftDuringWalk) DropLeft();
    }
    bool IsFail() const { return isFail; }
    void EnemySurvival(Enemy* ene);

    // Share of health, in whole percent, that `ene` had lost when it left, into `out`.
    static void LostPercent(BigInteger& out, const Enemy& ene);

  private:
    struct Kept {
        std::string prefab;
        std::vector<eng::Handle<Enemy>> free;
    };
    struct Owed {
        double due = 0;
        BigInteger amount;
    };
    void DropLeft();
    void PayDue();
    Enemy* TakeKept(const std::string& prefab, int& pool);
    std::vector<Kept> m_kept;
    BigInteger m_lost;
    std::vector<Owed> m_owed;  // the first m_owedCount are owed, oldest first
    size_t m_owedCount = 0;
    int m_walking = 0;
    bool m_leftDuringWalk = false;
};
