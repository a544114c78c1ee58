#pragma once
// One kind of enemy. Ids above 1000 are always spawned as bosses.
#include <string>

#include "game/core/BigInteger.h"
#include "game/tables/MetaBase.h"

class EnemyMeta : public MetaClass<EnemyMeta> {
  public:
    static constexpr const char* TableName = "enemy";
    static constexpr int BossIdAbove = 1000;

    BigInteger hp;
    float speed = 0;  // path units per second: the table's per-frame value times 60
    BigInteger money;
    std::string prefab;

    bool isBoss() const { return id > BossIdAbove; }
    void OnLoad(const MetaRow& source) override;
};
