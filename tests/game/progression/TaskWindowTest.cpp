/*
 * Opens the task window over prepared progress and checks what its list shows and what claiming
 * does. Counts, claims and remaining goals live in the task manager, and the window builds its
 * rows from them, so the tests record progress before opening. Claiming goes through a row, which
 * marks the goal as taken, opens the claim window with the reward and then either leaves the list
 * or moves to its next target. The helpers leave out rows that are already due for destruction, so
 * a count reflects what the player still has.
 */
#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/progression/AchieveItem.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/TaskItem.h"
#include "game/progression/TaskWindow.h"

using namespace questtest;

namespace {

struct TaskWindowFixture : QuestFixture {
    TaskWindow* Open() {
        TaskWindow* w = TaskWindow::Show();
        Frames(2);
        return w;
    }
    // A claimed row can stay in theTasks until its destruction is carried out, so both a null
    // handle and a pending one are left out. The result is in list order and its positions shift
    // after a claim: index 1 is task 1 only while task 0 and task 1 are both present.
    std::vector<TaskItem*> Daily(TaskWindow& w) {
        std::vector<TaskItem*> out;
        for (auto& h : w.theTasks)
            if (TaskItem* t = h.Get(); t && !t->gameObject().destroyPending()) out.push_back(t);
        return out;
    }
    std::vector<AchieveItem*> Rows(TaskWindow& w) {
        std::vector<AchieveItem*> out;
        for (auto& h : w.theAchieves)
            if (AchieveItem* a = h.Get(); a && !a->gameObject().destroyPending()) out.push_back(a);
        return out;
    }
    // Searches the direct children of the list only and returns null when no live one has that
    // name, which is how the tests see that a title is gone.
    eng::GameObject* ChildNamed(TaskWindow& w, const std::string& name) {
        for (eng::Transform* t : w.Content->transform().children())
            if (t->gameObject().name() == name && !t->gameObject().destroyPending())
                return &t->gameObject();
        return nullptr;
    }
};

}  // namespace

TEST_F(TaskWindowFixture, TheListShowsTheDailyTasksUnderTheirTitleThenFiveAchievementRows) {
    for (int i = 0; i < 25; ++i) TaskManager::RecordTaskCount(1, 1);
    TaskWindow* w = Open();
    ASSERT_NE(w, nullptr);
    Frames(60);  // the opening animation and the list settle
    auto daily = Daily(*w);
    ASSERT_EQ(daily.size(), 4u);
    EXPECT_EQ(w->Content->transform().GetChild(0)->gameObject().name(), "DailyTitleBG");
    // 25 merges were recorded against a target of 20; the label stops at the target.
    EXPECT_EQ(TextOf(daily[1]->SliderText), "20/20");
    EXPECT_TRUE(daily[1]->ready());
    EXPECT_TRUE(daily[1]->ButtonEffect->activeSelf());
    EXPECT_FALSE(daily[2]->ready());
    EXPECT_EQ(Rows(*w).size(), 5u);
    // Every row lies inside the list's view horizontally.
    const eng::Rect view = w->Content->transform()
                               .parent()
                               ->gameObject()
                               .GetComponent<eng::RectTransform>()
                               ->WorldBounds();
    // Half a unit of tolerance on each side absorbs rounding in the layout.
    for (TaskItem* t : daily) {
        const eng::Rect r = t->gameObject().GetComponent<eng::RectTransform>()->WorldBounds();
        EXPECT_GE(r.x, view.x - 0.5f) << r.x << "," << r.y << " view " << view.x << "," << view.y
                                      << " " << view.w << "x" << view.h;
        EXPECT_LE(r.xMax(), view.xMax() + 0.5f);
    }
}

// A ready goal says so on its reward button; the icons stand at their pictures' own size.
TEST_F(TaskWindowFixture, AReadyTaskShowsAClaimButtonAndTheIconsTheirOwnSize) {
    for (int i = 0; i < 20; ++i) TaskManager::RecordTaskCount(1, 1);
    TaskWindow* w = Open();
    auto daily = Daily(*w);
    ASSERT_EQ(daily.size(), 4u);
    for (size_t i = 0; i < daily.size(); ++i) {
        // Adds the row's index to failure messages, as the same checks run for all four rows.
        SCOPED_TRACE(i);
        eng::Transform* claim = daily[i]->RewardImage->transform().Find("claim");
        ASSERT_NE(claim, nullptr);
        EXPECT_EQ(claim->gameObject().activeSelf(), daily[i]->ready());
        if (claim->gameObject().activeSelf()) {
            EXPECT_EQ(TextOf(claim->Find("label")->gameObject().GetComponent<eng::Text>()),
                      GameLocalizationWrap::Get("DialogClaim"));
        }
        // The daily icons are 80 x 80 pictures.
        const auto* icon = daily[i]->TaskIcon->gameObject().GetComponent<eng::RectTransform>();
        EXPECT_EQ(icon->sizeDelta(), eng::Vec2(80, 80));
    }
    // Pins one ready and one unready row, so the comparison in the loop cannot pass with every
    // button in the same state.
    EXPECT_TRUE(daily[1]->ready());
    EXPECT_FALSE(daily[2]->ready());
}

TEST_F(TaskWindowFixture, ClaimingATaskPaysOnceAndRemovesItsRow) {
    for (int i = 0; i < 20; ++i) TaskManager::RecordTaskCount(1, 1);
    TaskWindow* w = Open();
    TaskItem* merge = Daily(*w)[1];
    // The second call comes before any frame has run, while the row object still exists; this is
    // the double tap that must not pay again.
    merge->ReceiveReward();
    merge->ReceiveReward();
    ClaimWindow* claim = ClaimWindow::Instance();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->RewardTp, RewardType::Coin);
    EXPECT_EQ(claim->adTimes, TaskItem::ClaimAdTimes);
    EXPECT_TRUE(TaskManager::IsTodayTaskFinish(1));
    // The claimed row is destroyed around this frame, so the merge pointer must not be used from
    // here on.
    Frames(1);
    EXPECT_EQ(Daily(*w).size(), 3u);
    // A task not at 100 % pays nothing.
    Daily(*w)[1]->ReceiveReward();
    // With task 1 gone the rows are tasks 0, 2 and 3, so index 1 is now task 2, which has no
    // progress.
    EXPECT_FALSE(TaskManager::IsTodayTaskFinish(2));
}

TEST_F(TaskWindowFixture, WithEveryTaskClaimedTheDailyTitleIsGone) {
    // Claims are stored by the task's number as text, and are made before opening so that the
    // window finds no daily task to list.
    for (int i = 0; i < TaskManager::TaskCount; ++i)
        TaskManager::FinishTodayTask(std::to_string(i));
    TaskWindow* w = Open();
    EXPECT_TRUE(Daily(*w).empty());
    EXPECT_EQ(ChildNamed(*w, "DailyTitleBG"), nullptr);
    EXPECT_NE(ChildNamed(*w, "AchievementTitleBG"), nullptr);
}

TEST_F(TaskWindowFixture, AClaimedAchievementMovesItsRowToTheNextTarget) {
    // Five is the first target of a level's achievement, so the row is ready as soon as the window
    // opens.
    for (int i = 0; i < 5; ++i) TaskManager::RecordArchieveCount(1, 1);
    TaskWindow* w = Open();
    AchieveItem* first = Rows(*w).front();
    EXPECT_EQ(TextOf(first->SliderText), "5/5");
    ASSERT_TRUE(first->ready());
    // The reward for the target of 5 comes from this column of the table; it is paid in gems,
    // unlike the coins of the merge task.
    const int gain5 = MetaManager::achievementMetas().at(1).Gain_5;
    first->ReceiveReward();
    ClaimWindow* claim = ClaimWindow::Instance();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->RewardTp, RewardType::Gem);
    EXPECT_EQ(claim->_rewardNum, BigInteger(gain5));
    // The count is kept and only the target moves on, from 5 to 20, so the same row object is no
    // longer ready.
    EXPECT_EQ(TextOf(first->SliderText), "5/20");
    EXPECT_FALSE(first->ready());
}

TEST_F(TaskWindowFixture, WithThreeLevelsLeftThreeRowsShow) {
    // Entries are removed from the end until three levels are left, before the window reads them.
    // The list normally shows five rows and must cope with fewer.
    TaskManager* m = TaskManager::Instance();
    while (m->AchieveDic.size() > 3) m->AchieveDic.erase(std::prev(m->AchieveDic.end()));
    TaskWindow* w = Open();
    EXPECT_EQ(Rows(*w).size(), 3u);
}

TEST_F(TaskWindowFixture, TasksAndAchievementsReadInALanguageChosenWhilePlaying) {
    // Read before the switch, to prove that the text really changes with the language and is not
    // fixed when the manager starts.
    const std::string english = TaskManager::Intro(1);
    ASSERT_TRUE(GameLocalizationWrap::LoadLanguageResource("de"));
    GameLocalizationWrap::SelectLanguage("de");
    const std::string german = TaskManager::Intro(1);
    ASSERT_NE(german, english);
    // Opened after the language is selected, so its rows are built with the German texts.
    TaskWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto daily = Daily(*w);
    ASSERT_EQ(daily.size(), 4u);
    EXPECT_EQ(TextOf(daily[1]->Introduce), german);
    auto rows = Rows(*w);
    ASSERT_FALSE(rows.empty());
    // The achievement text is put together with its numbers, so only a German word in it is looked
    // for, not the whole sentence.
    EXPECT_NE(TextOf(rows[0]->Introduce).find("Verteidiger"), std::string::npos)
        << TextOf(rows[0]->Introduce);
}
