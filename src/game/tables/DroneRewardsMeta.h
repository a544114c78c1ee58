#pragma once
// The defender level of drone deliveries, keyed by the best defender level.
#include "game/tables/MetaBase.h"

class DroneRewardsMeta : public MetaClass<DroneRewardsMeta> {
  public:
    static constexpr const char* TableName = "droneRewards";
    int reward = 0;
    void OnLoad(const MetaRow& source) override;
};
