#pragma once
// The defender levels the wheel's rarities refer to, keyed by the best defender level.
#include <array>

#include "game/tables/MetaBase.h"

class SpinLevelMeta : public MetaClass<SpinLevelMeta> {
  public:
    static constexpr const char* TableName = "spinLevel";
    std::array<int, 4> spins{};  // by rarity 0 to 3
    void OnLoad(const MetaRow& source) override;
};
