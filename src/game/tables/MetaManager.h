#pragma once
// All game tables, read once when the battle controller is created and kept for the run as
// dictionaries from row id to row object in table order. Lookups are plain reads; a missing
// id asked for with `at` is a data error. State lives in the run's context.
#include <iosfwd>

#include "game/tables/AchievementMeta.h"
#include "game/tables/AirdropMeta.h"
#include "game/tables/BuyButtonMeta.h"
#include "game/tables/DefenderMeta.h"
#include "game/tables/DroneRewardsMeta.h"
#include "game/tables/EnemyMeta.h"
#include "game/tables/LeaderBoardMeta.h"
#include "game/tables/LevelMeta.h"
#include "game/tables/LevelupGemMeta.h"
#include "game/tables/MetaDict.h"
#include "game/tables/NoviceGuideMeta.h"
#include "game/tables/ShopSortMeta.h"
#include "game/tables/SpinItemMeta.h"
#include "game/tables/SpinLevelMeta.h"

class MetaManager {
  public:
    // Reads the thirteen tables in the order achievement, airdrop, buyButton, defender,
    // droneRewards, enemy, level, levelupGem, shopSort, spinItem, spinLevel, leaderBoard,
    // noviceGuide. Throws MetaDataError on any fault of the data. The language must be
    // selected before, since achievement rows build their texts from it.
    static void Init();
    // True once Init has filled every table in this run.
    static bool IsLoaded();

    // Loads every table and checks that they hold together (every referenced defender
    // level, enemy and text exists, waves and curves are sane); prints one line per table
    // and one per problem. True when nothing is wrong.
    static bool CheckData(std::ostream& out);

    static const MetaDict<AchievementMeta>& achievementMetas();
    static const MetaDict<AirdropMeta>& airdropMetas();
    static const MetaDict<BuyButtonMeta>& buyButtonMetas();
    static const MetaDict<DefenderMeta>& defenderMetas();
    static const MetaDict<DroneRewardsMeta>& droneRewardsMetas();
    static const MetaDict<EnemyMeta>& enemyMetas();
    static const MetaDict<LevelMeta>& levelMetas();
    static const MetaDict<LevelupGemMeta>& levelupGemMetas();
    static const MetaDict<ShopSortMeta>& shopSortMetas();
    static const MetaDict<SpinItemMeta>& spinItemMetas();
    static const MetaDict<SpinLevelMeta>& spinLevelMetas();
    static const MetaDict<LeaderBoardMeta>& leaderBoardMetas();
    static const MetaDict<NoviceGuideMeta>& noviceGuideMetas();
};
