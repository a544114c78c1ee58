#pragma once
// One sector of the lucky wheel.
#include <string>

#include "game/tables/MetaBase.h"

class SpinItemMeta : public MetaClass<SpinItemMeta> {
  public:
    static constexpr const char* TableName = "spinItem";
    std::string type;   // "coin", "plant", "gem", "speedup" or "drone"
    int rarity = 0;     // index 0 to 3 into a spinLevel row
    float weight = 0;   // relative chance
    float rewards = 0;  // gems of a "gem" sector, seconds of a "speedup" sector
    void OnLoad(const MetaRow& source) override;
};
