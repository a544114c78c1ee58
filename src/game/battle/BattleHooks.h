#pragma once
// Calls from the battle's defenders into windows and services that come with other parts
// of the game: tips, daily tasks and achievements, the main screen's shop badge and frenzy
// bar, the offline stamp, the coin text over a kill. All are assigned where the game is
// wired; until then a call does nothing and names the slot in the log once, so the battle
// runs on its own (tests, early builds). Lives in the run's context.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/core/BigInteger.h"

namespace eng {
class Transform;
}
class DefenderTarget;

struct BattleHooks {
    // A localized tip by key ("GridNoEmpty", "NoCoin", "DefenderComposeMaxLevel",
    // "GameMainWindowTrashTip").
    std::function<void(const std::string& key)> showTip;
    // Daily task counter (1: merges) and per-level achievement counter.
    std::function<void(int taskId, int count)> recordTaskCount;
    std::function<void(int defenderId, int count)> recordArchieveCount;
    // The main screen's shop badge after a merge.
    std::function<void()> showShopBadge;
    // The main screen's frenzy bar; `seconds` may be at or below zero (no frenzy).
    std::function<void(float seconds)> setFrenzySlider;
    // Saves the offline time stamp (every automatic defender period).
    std::function<void()> setOfflineTime;
    // The "+N" coins floating up from a kill at `screen` (interface coordinates); a boss's
    // float longer.
    std::function<void(const BigInteger& amount, eng::Vec3 screen, bool boss)> showCoinText;
    // The layer the finger hints are drawn on; null puts them under the manager.
    std::function<eng::Transform*()> fingerLayer;

    // Visits the current wave's enemies in creation order (the battle controller's list).
    using EnemyVisitor = std::function<void(DefenderTarget&)>;
    std::function<void(const EnemyVisitor&)> forEachEnemy;

    static BattleHooks& Get();

    // Each call runs the hook, or reports it unwired and does nothing.
    static void ShowTip(const std::string& key);
    static void RecordTaskCount(int taskId, int count);
    static void RecordArchieveCount(int defenderId, int count);
    static void ShowShopBadge();
    static void SetFrenzySlider(float seconds);
    static void SetOfflineTime();
    static void ShowCoinText(const BigInteger& amount, eng::Vec3 screen, bool boss);
    static eng::Transform* FingerLayer();
    static void ForEachEnemy(const EnemyVisitor& visit);
};
