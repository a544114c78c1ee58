#include "game/battle/BattleHooks.h"

#include "engine/core/Context.h"
#include "game/core/Logs.h"

BattleHooks& BattleHooks::Get() {
    return eng::Context::Current().Get<BattleHooks>();
}

void BattleHooks::ShowTip(const std::string& key) {
    if (auto& f = Get().showTip)
        f(key);
    else
        Logs::Log("tip", key);
}

void BattleHooks::RecordTaskCount(int taskId, int count) {
    if (auto& f = Get().recordTaskCount)
        f(taskId, count);
    else
        Logs::Log("task count", taskId, count);
}

void BattleHooks::RecordArchieveCount(int defenderId, int count) {
    if (auto& f = Get().recordArchieveCount)
        f(defenderId, count);
    else
        Logs::Log("achievement count", defenderId, count);
}

void BattleHooks::ShowShopBadge() {
    if (auto& f = Get().showShopBadge)
        f();
    else
        Logs::Log("shop badge");
}

void BattleHooks::SetFrenzySlider(float seconds) {
    // Every frame: no log line for the default.
    if (auto& f = Get().setFrenzySlider) f(seconds);
}

void BattleHooks::SetOfflineTime() {
    if (auto& f = Get().setOfflineTime)
        f();
    else
        Logs::Log("offline stamp");
}

eng::Transform* BattleHooks::FingerLayer() {
    auto& f = Get().fingerLayer;
    return f ? f() : nullptr;
}

void BattleHooks::ForEachEnemy(const EnemyVisitor& visit) {
    if (auto& f = Get().forEachEnemy) f(visit);
}
