/*
 * Reads a row's five gem amounts and rebuilds RewardData from them, pairing by position; id is
 * read first because the steps' keys and texts contain it.
 */
#include "game/tables/AchievementMeta.h"

void AchievementMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    Gain_5 = source.Int("Gain_5");
    Gain_20 = source.Int("Gain_20");
    Gain_50 = source.Int("Gain_50");
    Gain_100 = source.Int("Gain_100");
    Gain_200 = source.Int("Gain_200");
    const int gains[] = {Gain_5, Gain_20, Gain_50, Gain_100, Gain_200};
    RewardData.clear();
    RewardData.reserve(Steps.size());
    for (size_t i = 0; i < Steps.size(); ++i) RewardData.emplace_back(id, Steps[i], gains[i]);
}
