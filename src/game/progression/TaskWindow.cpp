/*
 * Fills the task window with rows made from templates and kept through handles. OnShow adds a row
 * for each daily task that is not finished, then the achievement title and a fixed number of blank
 * achievement rows, and calls RefreshArchieve to fill them. RefreshArchieve uses the rows that
 * exist and destroys those it has no entry for, so a later call can keep or reduce their number
 * but never add one.
 */
#include "game/progression/TaskWindow.h"

#include "engine/resources/TemplateLoader.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/progression/AchieveItem.h"
#include "game/progression/TaskItem.h"
#include "game/progression/TaskManager.h"
#include "game/ui/TitleButtonPanel.h"

TaskWindow* TaskWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    TaskWindow* w = root->createInstance<TaskWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<TaskWindow>(w);
}

eng::GameObject* TaskWindow::Make(const char* path) {
    eng::GameObject* parent = Content.Get();
    // Without a Content object the new object goes under the window itself, so callers get a
    // parented row either way.
    eng::GameObject* go = eng::TemplateLoader::Instantiate(
        scene(), path, parent ? &parent->transform() : &transform());
    go->transform().SetLocalScale({1, 1, 1});
    return go;
}

void TaskWindow::OnShow() {
    eng::Handle<TaskWindow> self(this);
    UITools::setOnClick(CloseButton.Get(), [self] {
        if (TaskWindow* w = self.Get(); w && !w->closing) w->CloseAnimDefault();
    });
    if (TitleButtonPanel* p = TitleButtonPanel::Instance()) p->SetCli();

    TaskManager* tm = TaskManager::Instance();
    int listed = 0;
    for (int j = 0; tm && j < int(tm->TaskDt.size()); ++j) {
        // The list index is the task's identity: the row's Init and the manager's lookups all take
        // j, so a skipped task must not shift the numbers of those after it.
        if (TaskManager::IsTodayTaskFinish(j)) continue;
        const TaskData& d = tm->TaskDt[size_t(j)];
        TaskItem* item = Make(kTaskItem)->GetComponent<TaskItem>();
        if (!item) continue;
        item->Init(std::to_string(j), TaskManager::Intro(j), d.RewardTp, d.RewardNum, d.IntroIcon);
        item->ShowProgress(TaskManager::CurrentTaskCount(j), d.ProNum);
        theTasks.emplace_back(item);
        ++listed;
    }
    // The title is made after the rows, once it is known that there is at least one, and so has to
    // be moved in front of them.
    if (listed > 0) Make(kDailyTitle)->transform().SetAsFirstSibling();

    Make(kAchieveTitle);
    for (int i = 0; i < AchieveCount; ++i)
        if (auto* a = Make(kAchieveItem)->GetComponent<AchieveItem>()) theAchieves.emplace_back(a);
    RefreshArchieve();
}

void TaskWindow::RefreshArchieve() {
    TaskManager* tm = TaskManager::Instance();
    size_t row = 0;
    // Hands out each usable row once, in order. A row already marked for destruction can still be
    // reached through its handle, so it is passed over here.
    auto nextRow = [&]() -> AchieveItem* {
        while (row < theAchieves.size()) {
            AchieveItem* a = theAchieves[row++].Get();
            if (a && !a->gameObject().destroyPending()) return a;
        }
        return nullptr;
    };
    int filled = 0;
    if (tm) {
        for (const auto& [lv, list] : tm->AchieveDic) {
            if (filled >= AchieveCount) break;
            const AchieveData* open = nullptr;
            // The first target not yet claimed stands for its level: with the first two claimed,
            // the third is shown. A level with none left uses up no row.
            for (const AchieveData& a : list)
                if (!TaskManager::GetAchieveState(a)) {
                    open = &a;
                    break;
                }
            if (!open) continue;
            AchieveItem* item = nextRow();
            if (!item) break;
            item->Init(open->ArchieveKey, open->IntroduceNow(), RewardType::Gem,
                       BigInteger(open->RewardNum), "");
            item->ShowProgress(TaskManager::CurrentArchieveCount(open->Id), open->TaskNum);
            ++filled;
        }
    }
    while (AchieveItem* unused = nextRow()) scene().Destroy(&unused->gameObject());
}
