#pragma once
// One defender level: attack rate, damage, skill, prices and its visual resource.
// The id is the defender's level.
#include <string>

#include "game/core/BigInteger.h"
#include "game/tables/MetaBase.h"

class DefenderMeta : public MetaClass<DefenderMeta> {
  public:
    static constexpr const char* TableName = "defender";
    // Skill kinds of the "skill" cell.
    static constexpr int SkillNone = 0;
    static constexpr int SkillSlow = 1;
    static constexpr int SkillDouble = 2;
    static constexpr int SkillFreeze = 3;

    float cd = 0;  // seconds between two attacks
    BigInteger power;
    int skill = SkillNone;
    float skillValue = 0;  // chance of the skill per hit, 0 to 1
    BigInteger offline;
    BigInteger price;  // base coin price
    int gem = 0;       // gem price in the shop
    std::string prefab;
    std::string head;      // "head_" + prefab
    std::string shopIcon;  // "shop_" + prefab

    void OnLoad(const MetaRow& source) override;
};
