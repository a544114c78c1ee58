#pragma once
// The daily tasks and the per-level achievements for the whole run. Four daily tasks (open
// the game, merge, clear waves, watch videos) keep their counts and claim flags under keys
// that carry today's date, so a new day finds nothing and starts from 0; the date is taken
// once, when the manager is created at start-up. Achievements count the defenders obtained
// of each level and pay gems at 5, 20, 50, 100 and 200. A goal that becomes ready is
// announced once per run to the main screen's quest badge. Created once with the scene;
// Instance() while it lives.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/BigInteger.h"
#include "game/progression/RewardType.h"
#include "game/tables/AchieveData.h"

// One daily task.
struct TaskData {
    std::string Intros;     // localized description
    std::string IntroIcon;  // sprite name under "DynamicUI/"
    int ProNum = 0;         // target count
    BigInteger RewardNum;
    RewardType RewardTp = RewardType::Coin;
};

class TaskManager : public eng::Component {
  public:
    static constexpr int TaskCount = 4;
    static constexpr int VideoTask = 3;
    static constexpr int VideoTaskGems = 5;
    static constexpr const char* ArchievePrefix = "Archieve_";

    std::vector<TaskData> TaskDt;
    std::vector<int> TaskProlist;
    // Achievements not claimed at start, by defender level in table order.
    std::map<int, std::vector<AchieveData>> AchieveDic;
    std::string time;
    std::vector<std::string> SignKey;

    static TaskManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "TaskManager"; }

    // Each does nothing (logged once) while no manager lives.
    static void RecordTaskCount(int index, int times);
    static int CurrentTaskCount(int index);
    static bool IsTodayTaskFinish(int index);
    static void FinishTodayTask(const std::string& index);
    static void RecordArchieveCount(int lv, int addNum);
    static int CurrentArchieveCount(int lv);
    static bool GetAchieveState(const AchieveData& data);
    static void SetAchieveState(const std::string& key);
    static void ShowAllTaskState();

    // The reward of the coin tasks for best defender level `maxDefenderId`.
    static BigInteger CoinReward(int maxDefenderId);
    // Today's short date text for a local day number (days since 1970-01-01).
    static std::string ShortDate(int localDay);
    // Task `index`'s text in the language chosen now.
    static std::string Intro(int index);

    std::string TaskCountKey(int index) const;
    std::string TaskClaimKey(int index) const;

  private:
    void BuildTasks();
    // The coin tasks' reward from the best defender and prices as they stand now.
    void SetCoinReward();
    void BuildAchievements();
    // Adds `key` to SignKey and lights the badge, unless it was announced already.
    void Announce(const std::string& key);
};
