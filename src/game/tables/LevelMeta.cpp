/*
 * Fills one wave's row from integer cells; whether the id agrees with level and wave is checked by
 * MetaDataCheck.
 */
#include "game/tables/LevelMeta.h"

void LevelMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    level = source.Int("level");
    wave = source.Int("wave");
    waveCount = source.Int("waveCount");
    enemyId1 = source.Int("enemyId1");
    enemyCount1 = source.Int("enemyCount1");
    enemyId2 = source.Int("enemyId2");
    enemyCount2 = source.Int("enemyCount2");
}
