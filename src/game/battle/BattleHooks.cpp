/*
 * Forwards each static call to the matching std::function slot through UnsetHook::Call, passing
 * the slot's name as text for the report on an unset one. The slots are looked up in the current
 * context on every call, so a hook assigned later takes effect from the next call on.
 */
#include "game/battle/BattleHooks.h"

#include "engine/core/Context.h"
#include "game/core/UnsetHook.h"

// The set of hooks belongs to the current context, so a reference to it should not be kept across
// runs.
BattleHooks& BattleHooks::Get() {
    return eng::Context::Current().Get<BattleHooks>();
}

void BattleHooks::ShowTip(const std::string& key) {
    UnsetHook::Call(Get().showTip, "BattleHooks.showTip", key);
}

void BattleHooks::RecordTaskCount(int taskId, int count) {
    UnsetHook::Call(Get().recordTaskCount, "BattleHooks.recordTaskCount", taskId, count);
}

void BattleHooks::RecordArchieveCount(int defenderId, int count) {
    UnsetHook::Call(Get().recordArchieveCount, "BattleHooks.recordArchieveCount", defenderId,
                    count);
}

void BattleHooks::ShowShopBadge() {
    UnsetHook::Call(Get().showShopBadge, "BattleHooks.showShopBadge");
}

void BattleHooks::SetFrenzySlider(float seconds) {
    UnsetHook::Call(Get().setFrenzySlider, "BattleHooks.setFrenzySlider", seconds);
}

void BattleHooks::SetOfflineTime() {
    UnsetHook::Call(Get().setOfflineTime, "BattleHooks.setOfflineTime");
}

void BattleHooks::ShowCoinText(const BigInteger& amount, eng::Vec3 screen, bool boss) {
    UnsetHook::Call(Get().showCoinText, "BattleHooks.showCoinText", amount, screen, boss);
}

// The hook's result goes straight back to the caller, who has to allow for null.
eng::Transform* BattleHooks::FingerLayer() {
    return UnsetHook::Call(Get().fingerLayer, "BattleHooks.fingerLayer");
}

void BattleHooks::ForEachEnemy(const EnemyVisitor& visit) {
    UnsetHook::Call(Get().forEachEnemy, "BattleHooks.forEachEnemy", visit);
}
