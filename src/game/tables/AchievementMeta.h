#pragma once
// One achievement with its five reward steps at 5, 20, 50, 100 and 200 completions.
#include <array>
#include <vector>

#include "game/tables/AchieveData.h"
#include "game/tables/MetaBase.h"

class AchievementMeta : public MetaClass<AchievementMeta> {
  public:
    static constexpr const char* TableName = "achievement";
    static constexpr std::array<int, 5> Steps = {5, 20, 50, 100, 200};

    int Gain_5 = 0;
    int Gain_20 = 0;
    int Gain_50 = 0;
    int Gain_100 = 0;
    int Gain_200 = 0;
    // One entry per step, in step order.
    std::vector<AchieveData> RewardData;

    void OnLoad(const MetaRow& source) override;
};
