// Every reward that changes two saved values or more, played through its window in a child
// process whose save file dies at each write in turn: the next run (which pays what was
// owed) finds the save as before one of the player's taps or after it, never in between.
// The same walk with each write refused in turn (a full disk): the run goes on with memory
// as the file is, and the next run finds the save as before a tap or after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/battle/Defender.h"
#include "game/battle/GamePlay.h"
#include "game/progression/AchieveItem.h"
#include "game/progression/AdTipWindow.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/DroneWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ShopItem.h"
#include "game/progression/ShopWindow.h"
#include "game/progression/TaskItem.h"
#include "game/progression/TaskManager.h"
#include "game/progression/TaskWindow.h"
#include "game/progression/WheelWindow.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/OwedGrants.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameResultWindow.h"
#include "game/ui/ScrollViewTool.h"
#include "support/DyingStore.h"
#include "support/RefusingStore.h"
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

    // Runs every tap in a child on a copy of this run's save whose write `refuse` is refused
    // (0: none), then lets the delayed grants land. Returns the writes tried, or 251 when
    // memory and the save disagree afterwards (said on stderr).
    int RefusingChild(int refuse) {
        const int status = testutil::RunInChild([&] {
            auto file = std::make_unique<eng::SqlitePrefStore>(File());
            std::vector<std::pair<std::string, std::string>> rows;
            const eng::IPrefStore& mem = eng::PrefStore::Current();
            for (const auto& key : mem.AllKeys()) rows.emplace_back(key, *mem.Find(key));
            file->ReplaceAll(rows);
            auto refusing = std::make_unique<testutil::RefusingStore>(std::move(file), refuse);
            const testutil::RefusingStore* r = refusing.get();
            eng::PrefStore::SetCurrent(std::move(refusing));
            for (const auto& tap : GetParam().taps) tap(*this);
            // Past the retry pace, so a landing refused once is tried again.
            wall().Advance(10);
            Settle();
            const int writes = r->writes();
            const std::string odd = MemoryAgainstSave();
            eng::PrefStore::SetCurrent(nullptr);
            if (!odd.empty()) {
                std::fprintf(stderr, "refused write %d: %s\n", refuse, odd.c_str());
                return 251;
            }
            return std::min(writes, 250);
        });
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // What the run holds in memory that the save does not; empty when they agree.
    static std::string MemoryAgainstSave() {
        std::string odd;
        if (GameData::getCoin().ToString() !=
            CodePlayerPrefs::GetString(GameData::coinSaveKey, "2000"))
            odd += " coins";
        if (UserData::getUserGem() != CodePlayerPrefs::GetInt(UserData::userGemSaveKey, 0))
            odd += " gems";
        if (GameData::getWheelNumberOfFree() !=
            CodePlayerPrefs::GetInt(GameData::WheelNumberOfFree, GameConstance::WheelNumberOfFree))
            odd += " spins";
        DefenderManager* m = DefenderManager::Instance();
        for (int i = 0; i < GameConstance::gridCount; ++i) {
            const int saved =
                CodePlayerPrefs::GetInt(GameData::gridDefenderIdSaveKey + std::to_string(i),
                                        GameConstance::userGridStatus[size_t(i)]);
            if (GameData::getGridDefenderId(i) != saved) odd += " cell" + std::to_string(i);
            const Defender* d = m ? m->DefenderAt(i) : nullptr;
            if (m && (d ? d->id : std::max(saved, 0)) != std::max(saved, 0))
                odd += " unit" + std::to_string(i);
        }
        if (m && m->defenderList3 != GameData::getDefenderQueue(GameData::boughtQueueSaveKey))
            odd += " bought-queue";
        if (m && m->defenderList2 != GameData::getDefenderQueue(GameData::droppedQueueSaveKey))
            odd += " dropped-queue";
        return odd;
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
                   {"wheel prize owed", std::to_string(OwedGrants::OwedWheelPrize())},
                   {"boss reward owed", OwedGrants::OwedBossReward().ToString()}};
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

// A battlefield with room for one defender and coins for it.
std::vector<std::string> QuickBuyReady(RewardGrantStepsTest& t) {
    t.MakeTaskManager();
    t.AddBattlefield();
    GameData::setCoin(BigInteger(100000));
    t.Frames(1);
    return {TaskManager::ArchievePrefix + std::string("1")};
}

// Every cell taken: a defender bought for gems waits in the saved queue.
std::vector<std::string> FullBoardShop(RewardGrantStepsTest& t) {
    t.MakeTaskManager();
    t.AddBattlefield();
    for (int cell = 0; cell < GameConstance::gridCount; ++cell)
        GameData::setGridDefenderId(cell, cell < 5 ? 1 : -1);
    GameData::setMaxDefenderId(12);
    UserData::setUserGem(500);
    ShopWindow::Show();
    t.Frames(2);
    return {GameData::boughtQueueSaveKey};
}

ShopItem* ShopRow(int id) {
    ShopWindow* w = ShopWindow::Instance();
    if (!w) return nullptr;
    for (auto& [k, h] : w->svt->items)
        if (eng::GameObject* go = h.Get())
            if (auto* it = go->GetComponent<ShopItem>(); it && it->id == id) return it;
    return nullptr;
}

// The boss wave of level 1 about to end, won: its reward is owed as the wave ends.
std::vector<std::string> BossWaveEnding(RewardGrantStepsTest& t) {
    GamePlay* gp = t.AddBattlefield();
    EXPECT_NE(gp, nullptr);
    GameData::setWave(GameData::getLevelMeta()->waveCount);
    t.Frames(1);
    return {};
}

void EndBossWave(RewardGrantStepsTest& t) {
    GamePlay::Instance()->WaveEnd(BigInteger(100));
    t.Frames(1);
    ASSERT_NE(GameResultWindow::Instance(), nullptr);
}

const Case kCases[] = {
    {"boss_won",
     BossWaveEnding,
     {EndBossWave,
      [](RewardGrantStepsTest& t) {
          t.Frames(int(GameResultWindow::kBossWonSeconds * 60));
          t.Settle();
      }}},
    {"boss_won_by_video",
     BossWaveEnding,
     {EndBossWave,
      [](RewardGrantStepsTest& t) {
          RewardGrantStepsTest::Click(GameResultWindow::Instance()->btnAd.Get());
          t.FinishVideo();
          t.Settle();
      }}},
    {"quick_buy", QuickBuyReady, {[](RewardGrantStepsTest& t) {
         DefenderManager::BuyDefender(1, false);
         t.Frames(1);
     }}},
    {"gem_buy_full_board", FullBoardShop, {[](RewardGrantStepsTest& t) {
         ShopItem* row = ShopRow(11);
         ASSERT_NE(row, nullptr);
         RewardGrantStepsTest::Click(row->btnGem.Get());
         t.Frames(1);
     }}},
    {"task", ReadyTask, {[](RewardGrantStepsTest& t) {
         ClaimTask(t);
         t.TakeClaim();
     }}},
    // The claim window's plain reward is whole on its own, before the video multiplies it.
    {"task_by_video",
     ReadyTask,
     {ClaimTask,
      [](RewardGrantStepsTest& t) {
          ClaimWindow* c = ClaimWindow::Instance();
          if (!c) return;  // the claim was refused
          RewardGrantStepsTest::Click(c->AdButton.Get());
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

TEST_P(RewardGrantStepsTest, ARefusedWriteLeavesMemoryAsTheSaveAndPaysNothingTwice) {
    const std::vector<std::string> keys = GetParam().prepare(*this);
    const size_t taps = GetParam().taps.size();
    std::vector<Snapshot> whole;
    for (size_t n = 0; n <= taps; ++n) {
        Child(0, n);
        whole.push_back(Load(keys));
    }
    const int writes = RefusingChild(0);
    ASSERT_GT(writes, 0);
    ASSERT_LT(writes, 250);
    for (int refuse = 1; refuse <= writes; ++refuse) {
        EXPECT_NE(RefusingChild(refuse), 251) << "memory and save disagree, write " << refuse;
        const Snapshot read = Load(keys);
        std::string expected;
        for (const Snapshot& s : whole) expected += "\n or" + Describe(s);
        EXPECT_NE(std::find(whole.begin(), whole.end(), read), whole.end())
            << "refused write " << refuse << " of " << writes << ":" << Describe(read)
            << "\n expected" << expected;
    }
    std::printf("[ walk ] %s: %d writes, each refused in turn\n", GetParam().name, writes);
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardGrantStepsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
