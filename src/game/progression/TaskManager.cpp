/*
 * Counts progress towards daily tasks and achievements in saved preferences and lights the quest
 * badge when a goal is reached. Awake registers the instance and fixes the date used in the daily
 * keys; the task and achievement lists are built there or in Start, depending on when the tables
 * are loaded. The Record calls add to a stored count, compare it with the goals in those lists and
 * pass reached ones to Announce; ShowAllTaskState makes the same comparison without adding. Claim
 * flags are stored apart from the counts, and a claimed goal is not announced.
 */
#include "game/progression/TaskManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Context.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/GameData.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameMainWindow.h"

namespace {

struct TaskManagerState {
    eng::Handle<TaskManager> instance;
    bool missingLogged = false;
};

TaskManagerState& S() {
    return eng::Context::Current().Get<TaskManagerState>();
}

TaskManager* Live() {
    TaskManager* m = S().instance.Get();
    if (!m && !S().missingLogged) {
        S().missingLogged = true;
        Logs::Log("no task manager in this run: task and achievement counts are not kept");
    }
    return m;
}

struct TaskRow {
    const char* key;
    const char* icon;
    int target;
};
// The position is the task index used in the saved keys and by VideoTask, so reordering rows would
// attach today's counts to other tasks.
constexpr TaskRow kTasks[TaskManager::TaskCount] = {
    {"TaskIntroduce", "mr_game", 1},
    {"Task0Introduce", "mr_hc", 20},
    {"Task1Introduce", "mr_x", 10},
    {"Task2Introduce", "mr_film", 3},
};

void RaiseBadge() {
    if (GameMainWindow* w = GameMainWindow::Instance()) w->UpdateQuest(true);
}

}  // namespace

TaskManager* TaskManager::Instance() {
    return S().instance.Get();
}

void TaskManager::Awake() {
    S().instance = this;
    time = ShortDate(TimeUtil::GetCurrentDay());
    // Made after the tables load in a game run: ready before the first defender is counted.
    if (MetaManager::IsLoaded()) {
        BuildTasks();
        BuildAchievements();
    }
}

void TaskManager::Start() {
    // Still empty when the tables were not loaded in Awake. If they are not loaded now either, the
    // coin rewards are 0 and there are no achievements.
    if (TaskDt.empty()) {
        BuildTasks();
        BuildAchievements();
        return;
    }
    // The progress is whole only by the first frame: a preset or a save written after the
    // scene was built changes the best defender and the prices the reward is made of.
    SetCoinReward();
}

void TaskManager::OnDestroy() {
    // Another manager may have registered itself since; its entry must stay.
    if (S().instance.Get() == this) S().instance = nullptr;
}

std::string TaskManager::ShortDate(int localDay) {
    // Days since 1970-01-01 to the civil date (proleptic Gregorian).
    const int z = localDay + 719468;
    // Integer division rounds towards zero, so negative days are shifted first to round down: z =
    // -1 gives era -1, not 0.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Years here start in March, which puts the leap day at the end. Day 0 gives z 719468, era 4,
    // doe 135080, yoe 369, doy 306 and mp 10, and so "1/1/1970"; y gains 1 because January and
    // February belong to the next civil year.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return fmt::format("{}/{}/{}", m, d, y);
}

BigInteger TaskManager::CoinReward(int maxDefenderId) {
    // Both ids are held at 1 or above: level 10 pays half the price of 6 plus the price of 5,
    // while level 3 pays half the price of 1 plus its full price.
    return GameData::GetDefenderBuyPrice(std::max(1, maxDefenderId - 4)) / 2 +
           GameData::GetDefenderBuyPrice(std::max(1, maxDefenderId - 5));
}

void TaskManager::SetCoinReward() {
    const BigInteger coins =
        MetaManager::IsLoaded() ? CoinReward(GameData::getMaxDefenderId()) : BigInteger(0);
    for (TaskData& t : TaskDt)
        if (t.RewardTp == RewardType::Coin) t.RewardNum = coins;
}

std::string TaskManager::Intro(int index) {
    if (index < 0 || index >= TaskCount) return {};
    const std::string text = GameLocalizationWrap::Get(kTasks[index].key);
    return index == 1 || index == 2
               ? StringTools::Format(text, {std::to_string(kTasks[index].target)})
               : text;
}

void TaskManager::BuildTasks() {
    TaskDt.clear();
    for (int i = 0; i < TaskCount; ++i) {
        TaskData t;
        t.Intros = Intro(i);
        t.IntroIcon = kTasks[i].icon;
        t.ProNum = kTasks[i].target;
        t.RewardTp = i == VideoTask ? RewardType::Gem : RewardType::Coin;
        if (i == VideoTask) t.RewardNum = BigInteger(VideoTaskGems);
        TaskDt.push_back(std::move(t));
    }
    TaskProlist.assign(TaskCount, 0);
    SetCoinReward();
}

void TaskManager::BuildAchievements() {
    AchieveDic.clear();
    if (!MetaManager::IsLoaded()) return;
    for (const auto& [id, row] : MetaManager::achievementMetas()) {
        for (const AchieveData& a : row.RewardData) {
            // Checked before AchieveDic[id] creates an entry, so a level with nothing left to
            // claim has none and RecordArchieveCount does not count for it.
            if (a.TaskNum == 0 || a.RewardNum == 0 || GetAchieveState(a)) continue;
            auto& list = AchieveDic[id];
            const bool known = std::any_of(list.begin(), list.end(), [&](const AchieveData& b) {
                return b.ArchieveKey == a.ArchieveKey;
            });
            if (!known) list.push_back(a);
        }
    }
}

std::string TaskManager::TaskCountKey(int index) const {
    return fmt::format("{}{}TodayCount", time, index);
}

std::string TaskManager::TaskClaimKey(int index) const {
    return fmt::format("{}{}", time, index);
}

void TaskManager::Announce(const std::string& key) {
    if (std::find(SignKey.begin(), SignKey.end(), key) != SignKey.end()) return;
    SignKey.push_back(key);
    RaiseBadge();
}

void TaskManager::RecordTaskCount(int index, int times) {
    TaskManager* m = Live();
    if (!m || index < 0 || index >= int(m->TaskDt.size())) return;
    if (IsTodayTaskFinish(index)) return;
    const std::string key = m->TaskCountKey(index);
    // With 19 stored and 1 more, task 1 reaches its target of 20 and is announced. Later calls
    // still raise the count until the claim, but Announce ignores the repeated key.
    const int count = CurrentTaskCount(index) + times;
    CodePlayerPrefs::SetInt(key, count);
    if (count >= m->TaskDt[size_t(index)].ProNum) m->Announce(key);
}

int TaskManager::CurrentTaskCount(int index) {
    TaskManager* m = Live();
    if (!m || index < 0 || index >= int(m->TaskProlist.size())) return 0;
    return std::max(m->TaskProlist[size_t(index)],
                    CodePlayerPrefs::GetInt(m->TaskCountKey(index), 0));
}

bool TaskManager::IsTodayTaskFinish(int index) {
    TaskManager* m = Live();
    return m && CodePlayerPrefs::GetInt(m->TaskClaimKey(index), 0) == 1;
}

void TaskManager::FinishTodayTask(const std::string& index) {
    // Builds the same text as TaskClaimKey, from an index already turned into text.
    if (TaskManager* m = Live()) CodePlayerPrefs::SetInt(m->time + index, 1);
}

void TaskManager::RecordArchieveCount(int lv, int addNum) {
    TaskManager* m = Live();
    if (!m) return;
    auto it = m->AchieveDic.find(lv);
    if (it == m->AchieveDic.end()) return;
    const std::string key = ArchievePrefix + std::to_string(lv);
    const int count = CurrentArchieveCount(lv) + addNum;
    CodePlayerPrefs::SetInt(key, count);
    // One count serves all goals of the level, so a large addNum can reach several at once.
    // Claiming does not take a goal out of the list, hence the state check.
    for (const AchieveData& a : it->second)
        if (!GetAchieveState(a) && count >= a.TaskNum) m->Announce(key + a.ArchieveKey);
}

int TaskManager::CurrentArchieveCount(int lv) {
    return CodePlayerPrefs::GetInt(ArchievePrefix + std::to_string(lv), 0);
}

bool TaskManager::GetAchieveState(const AchieveData& data) {
    return CodePlayerPrefs::GetInt(data.ArchieveKey, 0) > 0;
}

void TaskManager::SetAchieveState(const std::string& key) {
    CodePlayerPrefs::SetInt(key, 1);
}

void TaskManager::ShowAllTaskState() {
    TaskManager* m = Live();
    if (!m) return;
    for (int i = 0; i < int(m->TaskDt.size()); ++i) {
        if (IsTodayTaskFinish(i)) continue;
        if (CurrentTaskCount(i) >= m->TaskDt[size_t(i)].ProNum) m->Announce(m->TaskCountKey(i));
    }
    for (const auto& [lv, list] : m->AchieveDic) {
        const int count = CurrentArchieveCount(lv);
        // The key must match the one RecordArchieveCount builds, or the goal would be announced
        // twice; that holds when a.Id equals lv.
        for (const AchieveData& a : list)
            if (!GetAchieveState(a) && count >= a.TaskNum)
                m->Announce(ArchievePrefix + std::to_string(a.Id) + a.ArchieveKey);
    }
}
