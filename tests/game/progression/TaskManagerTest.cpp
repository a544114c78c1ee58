#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "QuestFixture.h"
#include "game/platform/ADWrap.h"
#include "game/state/CodePlayerPrefs.h"

using namespace questtest;

namespace {

// Counts repeats instead of testing for presence, so a goal announced twice shows up as 2.
int Announced(const TaskManager& m, const std::string& key) {
    return int(std::count(m.SignKey.begin(), m.SignKey.end(), key));
}

}  // namespace

TEST_F(QuestFixture, MergesPastTheTargetLightTheBadgeOnce) {
    GameMainWindow* main = ShowMain();  // counts task 0 and announces it
    TaskManager* m = TaskManager::Instance();
    ASSERT_EQ(main->stateNum, 1);
    // The target is 20. The last five merges still count, but must not announce the task again.
    for (int i = 0; i < 25; ++i) TaskManager::RecordTaskCount(1, 1);
    EXPECT_EQ(TaskManager::CurrentTaskCount(1), 25);
    EXPECT_EQ(Announced(*m, m->TaskCountKey(1)), 1);
    EXPECT_EQ(main->stateNum, 2);
    // A restart announces ready goals again, once.
    m->SignKey.clear();
    TaskManager::ShowAllTaskState();
    TaskManager::ShowAllTaskState();
    // Tasks 0 and 1 are ready, so the first call raises the badge from 2 to 4. The second finds
    // both keys in the list and adds nothing.
    EXPECT_EQ(main->stateNum, 4);
}

TEST_F(QuestFixture, AClaimedTaskCountsNoMoreThatDayAndANewDayStartsAtZero) {
    for (int i = 0; i < 20; ++i) TaskManager::RecordTaskCount(1, 1);
    TaskManager::FinishTodayTask("1");
    TaskManager::RecordTaskCount(1, 5);
    EXPECT_TRUE(TaskManager::IsTodayTaskFinish(1));
    EXPECT_EQ(TaskManager::CurrentTaskCount(1), 20);

    // The date is taken when the manager starts: a later start on the next day finds nothing.
    const int today = int(std::floor((wall().Now() + wall().TimeZoneOffset()) / 86400));
    ASSERT_EQ(TaskManager::Instance()->time, TaskManager::ShortDate(today));
    wall().Advance(24 * 3600);
    TaskManager* next = MakeTaskManager();
    for (int i = 0; i < TaskManager::TaskCount; ++i) {
        EXPECT_EQ(TaskManager::CurrentTaskCount(i), 0) << i;
        EXPECT_FALSE(TaskManager::IsTodayTaskFinish(i)) << i;
    }
    EXPECT_EQ(next->time, TaskManager::ShortDate(today + 1));
    EXPECT_EQ(next->TaskCountKey(1), TaskManager::ShortDate(today + 1) + "1TodayCount");
}

TEST_F(QuestFixture, TheCoinRewardIsTakenFromTheProgressAsTheFirstFrameFindsIt) {
    // The manager is made with the scene; a preset or an imported save writes the progress
    // after it, before the first frame.
    TaskManager* m = TaskManager::Instance();
    GameData::setMaxDefenderId(40);
    GameData::setBuyDefenderNum(36, 7);
    // Half the price of the defender four levels below the best plus the whole price of the
    // one five below; the bought 36s make that price differ from a fresh one.
    const BigInteger expected =
        GameData::GetDefenderBuyPrice(36) / 2 + GameData::GetDefenderBuyPrice(35);
    GameData::setBuyDefenderNum(36, 0);
    ASSERT_NE(expected, GameData::GetDefenderBuyPrice(36) / 2 + GameData::GetDefenderBuyPrice(35));
    GameData::setBuyDefenderNum(36, 7);
    EXPECT_EQ(TaskManager::CoinReward(40), expected);
    Frames(1);
    for (int i : {0, 1, 2}) EXPECT_EQ(m->TaskDt[size_t(i)].RewardNum, expected) << i;
    EXPECT_EQ(m->TaskDt[TaskManager::VideoTask].RewardNum, BigInteger(TaskManager::VideoTaskGems));
    EXPECT_EQ(m->TaskDt[TaskManager::VideoTask].RewardTp, RewardType::Gem);
    // Fixed for the rest of the run: a new best defender in play changes nothing.
    GameData::setMaxDefenderId(41);
    Frames(1);
    EXPECT_EQ(m->TaskDt[0].RewardNum, expected);
}

TEST_F(QuestFixture, ShortDateChangesWithTheCalendarDay) {
    // The argument is a number of days from 1 January 1970. Day 19782 is 19723 days up to the
    // start of 2024 plus 59, which is the leap day. Negative days must count backwards, so -1 is
    // the day before.
    EXPECT_EQ(TaskManager::ShortDate(0), "1/1/1970");
    EXPECT_EQ(TaskManager::ShortDate(19782), "2/29/2024");
    EXPECT_EQ(TaskManager::ShortDate(-1), "12/31/1969");
}

TEST_F(QuestFixture, FiveDefendersOfALevelLightItsFirstAchievement) {
    GameMainWindow* main = ShowMain();
    TaskManager* m = TaskManager::Instance();
    // Compared relative to this value, because showing the main window has already announced a
    // task.
    const int before = main->stateNum;
    for (int i = 0; i < 4; ++i) TaskManager::RecordArchieveCount(3, 1);
    // Four of the five needed leave the badge alone; the fifth lights it.
    EXPECT_EQ(main->stateNum, before);
    TaskManager::RecordArchieveCount(3, 1);
    EXPECT_EQ(TaskManager::CurrentArchieveCount(3), 5);
    const AchieveData& first = m->AchieveDic.at(3).front();
    EXPECT_EQ(first.TaskNum, 5);
    EXPECT_EQ(Announced(*m, "Archieve_3" + first.ArchieveKey), 1);
    EXPECT_EQ(main->stateNum, before + 1);
}

TEST_F(QuestFixture, ClaimedAchievementsAreLeftOutAtStartAndUnknownLevelsAreNotCounted) {
    const AchieveData& gain5 = MetaManager::achievementMetas().at(1).RewardData.front();
    // The claim has to be saved before the manager is made, since claimed goals are dropped while
    // its table is built. Level 1 then keeps four goals and starts with the target of 20.
    TaskManager::SetAchieveState(gain5.ArchieveKey);
    TaskManager* m = MakeTaskManager();
    ASSERT_EQ(m->AchieveDic.at(1).size(), 4u);
    EXPECT_EQ(m->AchieveDic.at(1).front().TaskNum, 20);

    // Taking level 7 out of the table makes it unknown; recording for it must then store nothing.
    m->AchieveDic.erase(7);
    TaskManager::RecordArchieveCount(7, 3);
    EXPECT_EQ(TaskManager::CurrentArchieveCount(7), 0);
}

TEST_F(QuestFixture, ASavedCountThatIsNoNumberReadsAsZeroWithAWarning) {
    TaskManager* m = TaskManager::Instance();
    CodePlayerPrefs::SetString(m->TaskCountKey(2), "lots");
    CodePlayerPrefs::SetString(m->TaskClaimKey(2), "yes");
    EXPECT_EQ(TaskManager::CurrentTaskCount(2), 0);
    EXPECT_FALSE(TaskManager::IsTodayTaskFinish(2));
    EXPECT_TRUE(LogMentions("is not a 32-bit integer"));
    // The next record starts from the zero that was read, so it replaces the bad text with 1.
    TaskManager::RecordTaskCount(2, 1);
    EXPECT_EQ(TaskManager::CurrentTaskCount(2), 1);
}

TEST_F(QuestFixture, EveryRewardedVideoCountsForTheVideoTaskOnce) {
    int paid = 0;
    // Two different placements are used, since the count must not depend on where the video was
    // shown.
    ADWrap::ShowVideo([&] { paid++; }, "wheelDefender");
    ADWrap::ShowVideo([&] { paid++; }, "coinAd");
    Frames(2);
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(TaskManager::CurrentTaskCount(TaskManager::VideoTask), 2);
}
