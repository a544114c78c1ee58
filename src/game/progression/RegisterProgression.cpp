/*
 * Tells the component registry which named fields the wheel, task, leaderboard and tutorial types
 * have, and adds the state of these features to a run report. The two jobs share no data:
 * registration pairs strings with member pointers and touches no live window, while the report
 * reads the saved data, the main window and the task manager as they stand at the call. Report
 * fields whose window or manager does not exist are left out.
 */
#include "game/progression/RegisterProgression.h"

#include <algorithm>

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/AchieveItem.h"
#include "game/progression/LeaderBoardItem.h"
#include "game/progression/LeaderBoardWindow.h"
#include "game/progression/NoviceGuideWindow.h"
#include "game/progression/TaskItem.h"
#include "game/progression/TaskManager.h"
#include "game/progression/TaskWindow.h"
#include "game/progression/WheelWindow.h"
#include "game/state/GameData.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/ScrollViewTool.h"

namespace {

void DefineTaskItem(eng::ComponentRegistry& reg) {
    using T = TaskItem;
    reg.Define<TaskItem>("TaskItem")
        .Field("RewardImage", &T::RewardImage)
        .Field("SliderWidth", &T::SliderWidth)
        .Field("Introduce", &T::Introduce)
        .Field("RewardText", &T::RewardText)
        .Field("SliderText", &T::SliderText)
        .Field("TaskIcon", &T::TaskIcon)
        .Field("ButtonEffect", &T::ButtonEffect);
}

}  // namespace

void RegisterProgressionComponents() {
    // Taken by reference, so that each Define below lands in the shared registry and not in a
    // copy.
    auto& reg = eng::ComponentRegistry::Instance();
    using W = WheelWindow;
    // The string is the registered key; the pointer only says which member it stands for. Renaming
    // a member therefore leaves its key as it was, and spellings such as spingWheel and btnColse
    // are part of the keys.
    reg.Define<WheelWindow>("WheelWindow")
        .Field("spingWheel", &W::spingWheel)
        .Field("btnFree", &W::btnFree)
        .Field("btnDim", &W::btnDim)
        .Field("btnColse", &W::btnColse)
        .Field("btnNextFree", &W::btnNextFree)
        .Field("Free", &W::Free)
        .Field("NextFree", &W::NextFree)
        .Field("bgLight", &W::bgLight)
        .Field("numberOfAbs", &W::numberOfAbs)
        .Field("btnFreeText", &W::btnFreeText)
        .Field("btnNextFreeText", &W::btnNextFreeText)
        .Field("nextFreeText", &W::nextFreeText)
        .Field("awardObjects", &W::awardObjects)
        .Field("timers", &W::timers)
        .Field("velocity", &W::velocity)
        .Field("AcceleateTime", &W::AcceleateTime)
        .Field("_minTime", &W::_minTime);
    DefineTaskItem(reg);
    // Names TaskItem as its base instead of listing those fields again. The string must match the
    // name given in DefineTaskItem.
    reg.Define<AchieveItem>("AchieveItem").Base("TaskItem");
    reg.Define<TaskWindow>("TaskWindow")
        .Field("CloseButton", &TaskWindow::CloseButton)
        .Field("Content", &TaskWindow::Content);
    using L = LeaderBoardItem;
    reg.Define<LeaderBoardItem>("LeaderBoardItem")
        .Field("OrderIcon", &L::OrderIcon)
        .Field("OrderText", &L::OrderText)
        .Field("CurrentLv", &L::CurrentLv)
        .Field("UpLvText", &L::UpLvText)
        .Field("SliderPro", &L::SliderPro)
        .Field("LinePro", &L::LinePro)
        .Field("CheckPoint_Text", &L::CheckPoint_Text)
        .Field("CheckPoint_BG", &L::CheckPoint_BG)
        .Field("Name", &L::Name)
        .Field("PeopleIcon", &L::PeopleIcon)
        .Field("ItemBG", &L::ItemBG)
        .Field("HeadIcon", &L::HeadIcon);
    reg.Define<LeaderBoardWindow>("LeaderBoardWindow")
        .Field("CloseButton", &LeaderBoardWindow::CloseButton)
        .Field("OnePosition", &LeaderBoardWindow::OnePosition)
        .Field("sr", &LeaderBoardWindow::sr);
    reg.Define<NoviceGuideWindow>("NoviceGuideWindow")
        .Field("target", &NoviceGuideWindow::target)
        .Field("hand", &NoviceGuideWindow::hand)
        .Field("describe", &NoviceGuideWindow::describe)
        .Field("overlay", &NoviceGuideWindow::overlay);
    reg.Define<TaskManager>("TaskManager");
}

// Adds to the object it is given: other keys stay, a key of the same name is overwritten.
void FillProgressionReport(nlohmann::ordered_json& report) {
    report["wheelFree"] = GameData::getWheelNumberOfFree();
    if (GameMainWindow* main = GameMainWindow::Instance()) {
        // A negative stateNum is reported as 0.
        report["questBadge"] = std::max(0, main->stateNum);
        // The label only decides whether a rank is reported. The number comes from UserOrder plus
        // one, so order 4 becomes rank 5.
        if (eng::Text* rank = main->labelRank.Get(); rank && !rank->text.empty())
            report["rank"] = GameData::UserOrder() + 1;
    }
    // Without a task manager the report ends here and has no tasks, taskRewards or achievements
    // key.
    if (!TaskManager::Instance()) return;
    auto tasks = nlohmann::ordered_json::array();
    for (int i = 0; i < TaskManager::TaskCount; ++i)
        tasks.push_back(TaskManager::CurrentTaskCount(i));
    report["tasks"] = tasks;
    // Rewards are written as text, unlike the counts in tasks.
    auto rewards = nlohmann::ordered_json::array();
    for (const TaskData& t : TaskManager::Instance()->TaskDt)
        rewards.push_back(t.RewardNum.ToString());
    report["taskRewards"] = rewards;
    auto achievements = nlohmann::ordered_json::object();
    // Without the tables the object stays empty but is still written. Otherwise a count of 3 at
    // level 12 becomes "12": 3.
    if (MetaManager::IsLoaded())
        for (const auto& [lv, row] : MetaManager::achievementMetas())
            if (const int n = TaskManager::CurrentArchieveCount(lv); n > 0)
                achievements[std::to_string(lv)] = n;
    report["achievements"] = achievements;
}
