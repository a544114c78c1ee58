#pragma once
// Gems granted when a defender level is first reached, keyed by that level.
#include "game/tables/MetaBase.h"

class LevelupGemMeta : public MetaClass<LevelupGemMeta> {
  public:
    static constexpr const char* TableName = "levelupGem";
    int gem = 0;
    void OnLoad(const MetaRow& source) override;
};
