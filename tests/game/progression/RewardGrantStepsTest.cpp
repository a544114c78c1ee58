// Every reward that changes two saved values or more, played through its window in a child
// process whose save file dies at each write in turn: the next run (which pays what was
// owed) finds the save as before one of the player's taps or after it, never in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/progression/AchieveItem.h"
#include "game/progression/AdTipWindow.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/DroneWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/TaskItem.h"
#include "game/progression/TaskManager.h"
#include "game/progression/TaskWindow.h"
#include "game/progression/WheelWindow.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/OwedGrants.h"
#include "game/tables/MetaManager.h"
#include "support/DyingStore.h"
#include "support/TempFolder.h"

using namespace progressiontest;

namespace {

// The saved values a reward may change, by name.
using Snapshot = std::map<std::string, std::string>;

std::string Describe(const Snapshot& s) {
    std::string out;
    for (const auto& [k, v] : s) out += " " + k + "=" + v;
    return out;
}

struct RewardGrantStepsTest;

struct Case {
    const char* name;
    // In the test's own run: the window open and its reward ready. Returns the save keys the
    // reward may change besides coins, gems, wheel spins, the grid, the offline stamp and the
    // tutorial step.
    std::function<std::vector<std::string>(RewardGrantStepsTest&)> prepare;
    // In the child: the player's taps, each with the frames until its grants have landed.
    std::vector<std::function<void(RewardGrantStepsTest&)>> taps;
};

struct RewardGrantStepsTest : ProgressionFixture, ::testing::WithParamInterface<Case> {
    testutil::TempFolder dir;
    std::string File() const { return dir / "save"; }

    TaskManager* MakeTaskManager() {
        return scene.CreateGameObject("TaskManager")->AddComponent<TaskManager>();
    }
    static std::string VideoCountKey() {
        return TaskManager::Instance()->TaskCountKey(TaskManager::VideoTask);
    }
    void TakeClaim() {
        FramesUntil([] { return ClaimWindow::Instance() != nullptr; }, 60 * 12);
        ClaimWindow* c = ClaimWindow::Instance();
        ASSERT_NE(c, nullptr);
        Click(c->ClaimButton.Get());
        Settle();
    }

    // Runs the first `taps` taps in a child on a copy of this run's save, dying at write
    // `kill` (0: never). Returns how many writes went through, -1 when it was killed.
    int Child(int kill, size_t taps) {
        const int status = testutil::RunInChild([&] {
            auto file = std::make_unique<eng::SqlitePrefStore>(File());
            std::vector<std::pair<std::string, std::string>> rows;
            const eng::IPrefStore& mem = eng::PrefStore::Current();
            for (const auto& key : mem.AllKeys()) rows.emplace_back(key, *mem.Find(key));
            file->ReplaceAll(rows);
            auto dying = std::make_unique<testutil::DyingStore>(std::move(file), kill);
            const testutil::DyingStore* d = dying.get();
            eng::PrefStore::SetCurrent(std::move(dying));
            for (size_t i = 0; i < taps; ++i) GetParam().taps[i](*this);
            const int writes = d->writes();
            eng::PrefStore::SetCurrent(nullptr);
            return std::min(writes, 250);
        });
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The save file as the next run loads it.
    Snapshot Load(const std::vector<std::string>& keys) const {
        eng::ScopedContext loading;
        eng::Engine run{nullptr, std::make_unique<eng::SimulatedWallClock>(1709942400.0)};
        testutil::UseTestSettings();
        MetaManager::Init();
        eng::PrefStore::SetCurrent(std::make_unique<eng::SqlitePrefStore>(File()));
        GameData::Init();
        Snapshot s{{"coins", GameData::getCoin().ToString()},
                   {"gems", std::to_string(UserData::getUserGem())},
                   {"wheel spins", std::to_string(GameData::getWheelNumberOfFree())},
                   {"offline stamp", GameData::getOfflineTimeText()},
                   {"tutorial", std::to_string(GameData::getNoviceGuideID())},
                   {"wheel prize owed", std::to_string(OwedGrants::OwedWheelPrize())}};
        for (int i = 0; i < GameConstance::gridCount; ++i)
            s["grid"] += std::to_string(GameData::getGridDefenderId(i)) + " ";
        for (const auto& key : keys) s[key] = CodePlayerPrefs::GetString(key, "none");
        eng::PrefStore::SetCurrent(nullptr);
        return s;
    }
};

TaskItem* DailyItem(const std::string& key) {
    TaskWindow* w = TaskWindow::Instance();
    for (auto& h : w ? w->theTasks : std::vector<eng::Handle<TaskItem>>{})
        if (TaskItem* t = h.Get(); t && t->key == key) return t;
    return nullptr;
}

// A daily task ready to claim, the task window open: its claim flag may change.
std::vector<std::string> ReadyTask(RewardGrantStepsTest& t) {
    TaskManager* m = t.MakeTaskManager();
    TaskManager::RecordTaskCount(1, 20);
    TaskWindow::Show();
    t.Frames(2);
    return {m->TaskClaimKey(1), t.VideoCountKey()};
}

void ClaimTask(RewardGrantStepsTest& t) {
    TaskItem* item = DailyItem("1");
    ASSERT_NE(item, nullptr);
    item->ReceiveReward();
    t.Frames(1);
}

// The wheel with six gem prizes, so whatever segment wins pays through the claim window.
std::vector<std::string> GemWheel(RewardGrantStepsTest& t) {
    t.MakeTaskManager();
    UserData::setUserGem(20);
    for (const auto& [id, row] : MetaManager::spinItemMetas())
        if (row.type == "gem") UserData::awardValue().assign(6, row);
    WheelWindow::Show();
    t.Frames(1);
    return {};
}

// Two hours away with defenders on the grid: the offline window shows its earnings.
std::vector<std::string> OfflineShown(RewardGrantStepsTest& t) {
    t.MakeTaskManager();
    GameData::setMaxDefenderId(12);
    for (int cell = 0; cell < GameConstance::gridCount; ++cell)
        GameData::setGridDefenderId(cell, cell < 5 ? 12 - cell : -1);
    // Its new-defender window answered first: it would hold the offline window back.
    t.wall().Advance(1);
    t.Frames(1);
    if (NewDefenderShowWindow* w = NewDefenderShowWindow::Instance()) w->closewindow();
    UserData::setUserGem(20);
    GameData::setOfflineTime();
    t.wall().Advance(2 * 3600);
    OfflineWindow* w = OfflineWindow::Show();
    t.Frames(int(OfflineWindow::kVideoWait * 60) + 5);
    EXPECT_EQ(w->transform().localScale().x, 1);
    return {t.VideoCountKey()};
}

const Case kCases[] = {
    {"task", ReadyTask, {[](RewardGrantStepsTest& t) {
         ClaimTask(t);
         t.TakeClaim();
     }}},
    // The claim window's plain reward is whole on its own, before the video multiplies it.
    {"task_by_video",
     ReadyTask,
     {ClaimTask,
      [](RewardGrantStepsTest& t) {
          RewardGrantStepsTest::Click(ClaimWindow::Instance()->AdButton.Get());
          t.FinishVideo();
          t.Settle();
      }}},
    {"achievement",
     [](RewardGrantStepsTest& t) -> std::vector<std::string> {
         t.MakeTaskManager();
         for (int i = 0; i < 5; ++i) TaskManager::RecordArchieveCount(1, 1);
         TaskWindow::Show();
         t.Frames(2);
         return {TaskWindow::Instance()->theAchieves.front()->key};
     },
     {[](RewardGrantStepsTest& t) {
         TaskWindow::Instance()->theAchieves.front()->ReceiveReward();
         t.TakeClaim();
     }}},
    // A spin is two steps: its price with the prize it will land on (owed, paid at the
    // next start), then the prize through the claim window.
    {"wheel_gem_spin",
     GemWheel,
     {[](RewardGrantStepsTest& t) {
          RewardGrantStepsTest::Click(WheelWindow::Instance()->btnDim.Get());
          t.Frames(30);
      },
      [](RewardGrantStepsTest& t) { t.TakeClaim(); }}},
    // The video counts once watched; the spin it bought is what must be whole.
    {"wheel_video_spin",
     GemWheel,
     {[](RewardGrantStepsTest& t) {
          RewardGrantStepsTest::Click(WheelWindow::Instance()->btnFree.Get());
          t.FinishVideo();
          t.Frames(30);
      },
      [](RewardGrantStepsTest& t) { t.TakeClaim(); }}},
    {"offline_for_gems", OfflineShown, {[](RewardGrantStepsTest& t) {
         RewardGrantStepsTest::Click(OfflineWindow::Instance()->btnDim.Get());
         t.Settle();
     }}},
    {"offline_by_video", OfflineShown, {[](RewardGrantStepsTest& t) {
         RewardGrantStepsTest::Click(OfflineWindow::Instance()->btnFree.Get());
         t.FinishVideo();
         t.Settle();
     }}},
    {"airdrop_for_gems",
     [](RewardGrantStepsTest& t) -> std::vector<std::string> {
         t.AddBattlefield();
         GameData::setMaxDefenderId(5);
         UserData::setUserGem(20);
         DroneWindow::Show();
         t.Frames(1);
         return {};
     },
     {[](RewardGrantStepsTest& t) {
         RewardGrantStepsTest::Click(DroneWindow::Instance()->btnDim.Get());
         t.Settle();
     }}},
    {"new_defender",
     [](RewardGrantStepsTest& t) -> std::vector<std::string> {
         int level = 0;
         for (const auto& [id, row] : MetaManager::levelupGemMetas())
             if (row.gem > 0 && level == 0) level = id;
         EXPECT_GT(level, 0);
         GameData::setMaxDefenderId(level);
         NewDefenderShowWindow::Show();
         t.Frames(1);
         return {};
     },
     {[](RewardGrantStepsTest& t) {
         RewardGrantStepsTest::Click(NewDefenderShowWindow::Instance()->ClalmButton.Get());
         t.Settle();
     }}},
    {"gem_offer",
     [](RewardGrantStepsTest& t) -> std::vector<std::string> {
         t.MakeTaskManager();
         AdTipWindow::Show();
         t.Frames(60);
         return {t.VideoCountKey()};
     },
     {[](RewardGrantStepsTest& t) {
         RewardGrantStepsTest::Click(AdTipWindow::Instance()->btnAd.Get());
         t.FinishVideo();
         t.TakeClaim();
     }}},
};

TEST_P(RewardGrantStepsTest, AKilledRewardLeavesTheSaveBeforeOrAfter) {
    const std::vector<std::string> keys = GetParam().prepare(*this);
    const size_t taps = GetParam().taps.size();
    // The save before the first tap and after each.
    std::vector<Snapshot> whole;
    int writes = 0;
    for (size_t n = 0; n <= taps; ++n) {
        writes = Child(0, n);
        whole.push_back(Load(keys));
    }
    ASSERT_GT(writes, 1);
    ASSERT_NE(whole.front(), whole.back())
        << "the reward changed nothing:" << Describe(whole.back());
    for (int kill = 1; kill <= writes; ++kill) {
        Child(kill, taps);
        const Snapshot read = Load(keys);
        std::string expected;
        for (const Snapshot& s : whole) expected += "\n or" + Describe(s);
        EXPECT_NE(std::find(whole.begin(), whole.end(), read), whole.end())
            << "killed at write " << kill << " of " << writes << ":" << Describe(read)
            << "\n expected" << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardGrantStepsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
