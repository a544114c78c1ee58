#pragma once
// The task window: today's unclaimed daily tasks under their title, then the achievement
// title and at most five achievement rows, one per defender level, for the first levels
// that still have an unclaimed target. A child window of the main screen.
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

class AchieveItem;
class TaskItem;

class TaskWindow : public UIWindowOf<TaskWindow> {
  public:
    static constexpr const char* kName = "TaskWindow";
    static constexpr int AchieveCount = 5;
    static constexpr const char* kTaskItem = "UI/Component/TaskItem";
    static constexpr const char* kAchieveItem = "UI/Component/AchieveItem";
    static constexpr const char* kDailyTitle = "UI/Component/DailyTitleBG";
    static constexpr const char* kAchieveTitle = "UI/Component/AchievementTitleBG";

    eng::Handle<eng::GameObject> CloseButton;
    eng::Handle<eng::GameObject> Content;
    std::vector<eng::Handle<AchieveItem>> theAchieves;
    std::vector<eng::Handle<TaskItem>> theTasks;

    static TaskWindow* Show();
    void OnShow() override;
    const char* TypeName() const override { return "TaskWindow"; }
    Role role() const override { return Role::Player; }

    void RefreshArchieve();

  private:
    eng::GameObject* Make(const char* path);
};
