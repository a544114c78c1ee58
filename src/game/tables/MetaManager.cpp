/*
 * Holds the game tables in one state object of the current context and hands them out by const
 * reference. Init replaces the dictionaries one after another through Fill and marks the state
 * loaded only at the end. The accessors do not look at that mark, so Init has to finish before
 * rows are used. CheckData leaves its work to MetaDataCheck.
 */
#include "game/tables/MetaManager.h"

#include "engine/core/Context.h"
#include "game/tables/FMeta.h"
#include "game/tables/MetaDataCheck.h"

namespace {

struct MetaManagerState {
    MetaDict<AchievementMeta> achievementMetas;
    MetaDict<AirdropMeta> airdropMetas;
    MetaDict<BuyButtonMeta> buyButtonMetas;
    MetaDict<DefenderMeta> defenderMetas;
    MetaDict<DroneRewardsMeta> droneRewardsMetas;
    MetaDict<EnemyMeta> enemyMetas;
    MetaDict<LevelMeta> levelMetas;
    MetaDict<LevelupGemMeta> levelupGemMetas;
    MetaDict<ShopSortMeta> shopSortMetas;
    MetaDict<SpinItemMeta> spinItemMetas;
    MetaDict<SpinLevelMeta> spinLevelMetas;
    MetaDict<LeaderBoardMeta> leaderBoardMetas;
    MetaDict<NoviceGuideMeta> noviceGuideMetas;
    bool loaded = false;
};

// Looked up anew on each call, so a change of the current context also changes which tables are
// seen.
MetaManagerState& S() {
    return eng::Context::Current().Get<MetaManagerState>();
}

template <class T>
void Fill(MetaDict<T>& dict) {
    // Assigning replaces the old contents but not the dictionary object: a reference from an
    // accessor still works after a repeated Init, while pointers to single rows must not be kept
    // across it.
    dict = FMeta::GetMetas<T>(T::Context());
}

}  // namespace

void MetaManager::Init() {
    auto& s = S();
    // Cleared first: if a Fill throws, the tables already replaced stay replaced, but IsLoaded
    // keeps answering false.
    s.loaded = false;
    Fill(s.achievementMetas);
    Fill(s.airdropMetas);
    Fill(s.buyButtonMetas);
    Fill(s.defenderMetas);
    Fill(s.droneRewardsMetas);
    Fill(s.enemyMetas);
    Fill(s.levelMetas);
    Fill(s.levelupGemMetas);
    Fill(s.shopSortMetas);
    Fill(s.spinItemMetas);
    Fill(s.spinLevelMetas);
    Fill(s.leaderBoardMetas);
    Fill(s.noviceGuideMetas);
    s.loaded = true;
}

bool MetaManager::IsLoaded() {
    return S().loaded;
}

bool MetaManager::CheckData(std::ostream& out) {
    return MetaDataCheck::Run(out);
}

const MetaDict<AchievementMeta>& MetaManager::achievementMetas() {
    return S().achievementMetas;
}
const MetaDict<AirdropMeta>& MetaManager::airdropMetas() {
    return S().airdropMetas;
}
const MetaDict<BuyButtonMeta>& MetaManager::buyButtonMetas() {
    return S().buyButtonMetas;
}
const MetaDict<DefenderMeta>& MetaManager::defenderMetas() {
    return S().defenderMetas;
}
const MetaDict<DroneRewardsMeta>& MetaManager::droneRewardsMetas() {
    return S().droneRewardsMetas;
}
const MetaDict<EnemyMeta>& MetaManager::enemyMetas() {
    return S().enemyMetas;
}
const MetaDict<LevelMeta>& MetaManager::levelMetas() {
    return S().levelMetas;
}
const MetaDict<LevelupGemMeta>& MetaManager::levelupGemMetas() {
    return S().levelupGemMetas;
}
const MetaDict<ShopSortMeta>& MetaManager::shopSortMetas() {
    return S().shopSortMetas;
}
const MetaDict<SpinItemMeta>& MetaManager::spinItemMetas() {
    return S().spinItemMetas;
}
const MetaDict<SpinLevelMeta>& MetaManager::spinLevelMetas() {
    return S().spinLevelMetas;
}
const MetaDict<LeaderBoardMeta>& MetaManager::leaderBoardMetas() {
    return S().leaderBoardMetas;
}
const MetaDict<NoviceGuideMeta>& MetaManager::noviceGuideMetas() {
    return S().noviceGuideMetas;
}
