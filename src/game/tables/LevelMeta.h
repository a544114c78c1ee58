#pragma once
// One wave of one level: its two enemy groups. The last wave of a level is its boss wave,
// and the second group of every wave is spawned as bosses.
#include "game/tables/MetaBase.h"

class LevelMeta : public MetaClass<LevelMeta> {
  public:
    static constexpr const char* TableName = "level";
    static constexpr LevelMeta* Instance = nullptr;

    static constexpr int getId(int level, int wave) { return level * 100 + wave; }

    int level = 0;
    int wave = 0;
    int waveCount = 0;
    int enemyId1 = 0;
    int enemyCount1 = 0;
    int enemyId2 = 0;
    int enemyCount2 = 0;

    void OnLoad(const MetaRow& source) override;
};
