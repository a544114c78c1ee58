#pragma once
// How the shop sells the defenders just below the best one, keyed by the best level.
// Entry k of MAX is for the defender k levels below: "M" coins, "AD" a video, "G" gems,
// anything else locked.
#include <array>
#include <string>
#include <vector>

#include "game/tables/MetaBase.h"

class ShopSortMeta : public MetaClass<ShopSortMeta> {
  public:
    static constexpr const char* TableName = "shopSort";
    static constexpr std::array<const char*, 9> Columns = {
        "MAX", "MAX_1", "MAX_2", "MAX_3", "MAX_4", "MAX_5", "MAX_6", "MAX_7", "MAX_8"};

    std::vector<std::string> MAX;

    void OnLoad(const MetaRow& source) override;
};
