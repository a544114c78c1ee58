/*
 * Plays whole waves through GamePlay and the enemy spawner and checks spawning, results, rewards
 * and the step to the next wave. The fixture replaces the result window with a hook that records
 * the result and keeps the closing callback, so the battle moves on only when a test calls
 * closeResult. A typical test picks level and wave with StartAt, runs PlayWave, inspects the
 * recorded result and then closes it to see where the game continues.
 */
#include <vector>

#include "BattleFieldFixture.h"
#include "game/battle/Enemy.h"
#include "game/battle/GameManager.h"
#include "game/core/TutorialStep.h"
#include "game/state/UserData.h"
#include "game/tables/EnemyMeta.h"
#include "game/tables/GameConstance.h"
#include "game/tables/LevelMeta.h"
#include "game/tables/MetaManager.h"

using battletest::BattleFieldFixture;

namespace {

struct Result {
    int type;
    std::string coin;
};

// The hooks are installed after the base SetUp and capture this fixture, so they write straight
// into its members. closeResult holds the callback of the latest result only; a test has to make
// sure a result has arrived before calling it.
struct WaveTest : BattleFieldFixture {
    std::vector<Result> results;
    std::function<void()> closeResult;
    int bossWarnings = 0;
    void SetUp() override {
        BattleFieldFixture::SetUp();
        GamePlay::hooks().showGameResult = [this](int type, const std::string& coin,
                                                  std::function<void()> closed) {
            results.push_back({type, coin});
            closeResult = std::move(closed);
        };
        GameData::hooks().showBossWarning = [this] { bossWarnings++; };
    }
    // Level and wave are set before EnterGame so that the battle starts at the chosen wave.
    void StartAt(int level, int wave) {
        GameData::setLevel(level);
        GameData::setWave(wave);
        gp->EnterGame();
    }
    // Kills every enemy as it appears until the wave ends; optionally lets the last one
    // (after `damage` of its health) walk through instead.
    void PlayWave(bool letLastThrough = false, const BigInteger& lastDamage = 0) {
        const size_t before = results.size();
        // Runs at most 36000 frames of 1/30 s, which is 20 minutes of game time, so a wave that
        // never ends can't hang the test.
        FramesUntil(
            [&] {
                // A new result ends the wait, and so does an empty field with nothing left to
                // spawn. The second condition is needed when no result hook is installed, as
                // results then stays empty.
                if (results.size() > before || (spawner->snum == 0 && spawner->enemys.empty()))
                    return true;
                for (const auto& h : spawner->enemys) {
                    Enemy* e = h.Get();
                    if (!e || !e->IsActive()) continue;
                    // snum counts the enemies still to come, so the last enemy is the one alone on
                    // the field when snum is 0.
                    const bool last = spawner->snum == 0 && spawner->enemys.size() == 1;
                    if (last && letLastThrough) {
                        // The damage is dealt only while health is still full, so a non-zero hit
                        // lands once and not again on later frames.
                        if (e->hp == e->meta->hp) e->GetDamage(lastDamage, false);
                        continue;
                    }
                    e->GetDamage(e->hp, false);
                }
                return false;
            },
            60 * 600, 1 / 30.f);
    }
};

TEST_F(WaveTest, FirstEnemyAtOnceThenOneEveryHundredTwentyUnitsOfWalk) {
    GameData::setNoviceGuideID(
        TutorialStep::BuyFirst);  // the tutorial's first step holds the wave back
    StartAt(1, 1);
    const LevelMeta* row = GameData::getLevelMeta();
    // Speed is in walking units per second, so the next enemy comes after 120 / speed seconds.
    const float spacing = 120 / MetaManager::enemyMetas().at(row->enemyId1).speed;
    Frames(300);
    EXPECT_TRUE(spawner->enemys.empty());
    GameData::setNoviceGuideID(TutorialStep::BuySecond);
    Frames(1);
    ASSERT_EQ(spawner->enemys.size(), 1u);
    EXPECT_EQ(spawner->si, 1);
    const int frames = FramesUntil([&] { return spawner->si == 2; }, 6000, 1 / 100.f);
    // The wait is measured in steps of 1/100 s, so the tolerance is just over one step.
    EXPECT_NEAR(frames / 100.f, spacing, 0.011f);
    EXPECT_EQ(spawner->snum, row->enemyCount1 + row->enemyCount2 - 2);
}

TEST_F(WaveTest, SecondGroupAndBossTableIdsSpawnAsBosses) {
    StartAt(1, 2);  // 7 of enemy 1, then one of elite 501
    const LevelMeta* row = GameData::getLevelMeta();
    ASSERT_GT(row->enemyCount2, 0);
    std::vector<std::pair<int, bool>> made;
    FramesUntil(
        [&] {
            for (auto& h : spawner->enemys)
                if (Enemy* e = h.Get(); e && e->IsActive()) {
                    // Enemies are recorded and killed as soon as they are seen. The size check
                    // below proves that none was recorded twice or missed.
                    made.emplace_back(e->id, e->Boss);
                    e->GetDamage(e->hp, false);
                }
            return spawner->snum == 0 && spawner->enemys.empty();
        },
        60 * 300, 1 / 30.f);
    ASSERT_EQ(made.size(), size_t(row->enemyCount1 + row->enemyCount2));
    // The last enemy is a boss because it comes from the second group, although its id 501 is not
    // above BossIdAbove.
    EXPECT_EQ(made.back(), std::make_pair(row->enemyId2, true));
    EXPECT_EQ(made.front(), std::make_pair(row->enemyId1, false));

    StartAt(1, 3);  // the boss wave: a table id above 1000 is a boss in the first group
    Frames(1);
    ASSERT_EQ(spawner->enemys.size(), 1u);
    EXPECT_GT(spawner->enemys[0]->id, EnemyMeta::BossIdAbove);
    EXPECT_TRUE(spawner->enemys[0]->Boss);
}

TEST_F(WaveTest, WonWaveAdvancesAndWarnsBeforeTheBoss) {
    StartAt(1, 2);
    PlayWave();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, GamePlay::kWaveWon);
    EXPECT_EQ(GamePlay::wavesWon(), 1);
    // The warning must not come with the result, only once the result has been closed.
    EXPECT_EQ(bossWarnings, 0);
    closeResult();
    EXPECT_EQ(GameData::getWave(), 3);
    EXPECT_EQ(bossWarnings, 1);
    EXPECT_EQ(spawner->snum, 1);  // the boss wave has started
}

TEST_F(WaveTest, OneEnemyThroughLosesTheWaveAndRestartsTheLevel) {
    StartAt(1, 2);
    PlayWave(true);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, GamePlay::kWaveLost);
    EXPECT_TRUE(spawner->isFail);
    EXPECT_EQ(GamePlay::wavesLost(), 1);
    // The balance is read after the loss, so a late payment for the enemy that got through would
    // show in the next ten frames.
    const BigInteger coins = GameData::getCoin();
    Frames(10);
    EXPECT_EQ(GameData::getCoin(), coins);  // the one that got through paid nothing
    closeResult();
    EXPECT_EQ(GameData::getLevel(), 1);
    // The lost wave was wave 2, so closing the result goes back to the level's first wave instead
    // of repeating the lost one.
    EXPECT_EQ(GameData::getWave(), 1);
    EXPECT_FALSE(spawner->isFail);
}

TEST_F(WaveTest, LostBossWavePaysTheShareOfDamageDone) {
    StartAt(1, 3);
    const EnemyMeta& boss = MetaManager::enemyMetas().at(GameData::getLevelMeta()->enemyId1);
    const BigInteger damage = boss.hp * BigInteger(40) / BigInteger(100);
    PlayWave(true, damage);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, GamePlay::kBossLost);
    // The percentage is worked out again from the health lost, because whole-number division can
    // lower it. With 101 health, 40 percent is 40 damage, and 40 x 100 / 101 gives 39.
    const BigInteger per = (boss.hp - (boss.hp - damage)) * BigInteger(100) / boss.hp;
    EXPECT_EQ(results[0].coin, (boss.money * BigInteger(2) * per / BigInteger(100)).ToString());
}

TEST_F(WaveTest, ANewDayGivesTheFreeWheelSpinsBack) {
    // The first call settles the current day, so that the second one finds no change.
    gp->UpdatDay();
    GameData::setWheelNumberOfFree(0);
    gp->UpdatDay();  // the same day: nothing
    EXPECT_EQ(GameData::getWheelNumberOfFree(), 0);
    clock->Advance(24 * 3600);
    gp->UpdatDay();
    EXPECT_EQ(GameData::getWheelNumberOfFree(), GameConstance::WheelNumberOfFree);
}

TEST(WaveResult, TypesAndBossRewards) {
    eng::ScopedContext ctx;
    testutil::UseTestSettings();
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1709942400.0)};
    MetaManager::Init();
    GameData::Init();
    // The result type is 1, plus 2 for the first flag, plus 1 for the second.
    EXPECT_EQ(GamePlay::ResultType(false, false), 1);
    EXPECT_EQ(GamePlay::ResultType(false, true), 2);
    EXPECT_EQ(GamePlay::ResultType(true, false), 3);
    EXPECT_EQ(GamePlay::ResultType(true, true), 4);
    const BigInteger money = MetaManager::enemyMetas().at(1001).money;  // 125
    EXPECT_EQ(GamePlay::BossReward(1001, false, 0), money * BigInteger(2));
    EXPECT_EQ(GamePlay::BossReward(1001, true, 40),
              money * BigInteger(2) * BigInteger(40) / BigInteger(100));
    EXPECT_EQ(GamePlay::BossReward(1001, true, 33), BigInteger(82));  // 250 x 33 / 100, cut
    // Once a loot time has been added, the factor rises from 2 to 6, three times the reward.
    UserData::addUserLootTimes();
    EXPECT_EQ(GamePlay::BossReward(1001, false, 0), money * BigInteger(6));
}

TEST_F(WaveTest, WithoutAResultWindowTheBattleCarriesOn) {
    GamePlay::hooks().showGameResult = nullptr;
    StartAt(1, 3);
    const BigInteger before = GameData::getCoin();
    PlayWave();
    // The stand-in closes after its delay and pays the boss reward like the window would.
    FramesUntil([&] { return GameData::getLevel() == 2; }, 60 * 5);
    EXPECT_EQ(GameData::getLevel(), 2);
    EXPECT_EQ(GameData::getWave(), 1);
    const BigInteger kill = MetaManager::enemyMetas().at(1001).money * BigInteger(2);
    // The boss pays twice: 125 x 2 = 250 for the kill and 250 as the boss reward, 500 in all.
    EXPECT_EQ(GameData::getCoin() - before, kill + GamePlay::BossReward(1001, false, 0));
}

}  // namespace

namespace {

// A defender on a cell shoots the wave's enemies: the kill pays through the whole chain.
TEST_F(WaveTest, ADefenderOnTheFieldKillsAndThePlayerIsPaid) {
    gp->defenderManager->SetEnabled(true);
    // The grid is filled before StartAt, because entering the game is what puts the saved defender
    // on the field. Coins start at 0, so the final balance is exactly the payment for the kill.
    GameData::setGridDefenderId(4, 20);
    GameData::setCoin(0);
    StartAt(1, 1);
    ASSERT_NE(gp->defenderManager->DefenderAt(4), nullptr);
    const int frames = FramesUntil([] { return GamePlay::kills() > 0; }, 60 * 60);
    ASSERT_GT(frames, 0);
    Frames(10);
    EXPECT_EQ(GameData::getCoin(), BigInteger(10));
}

}  // namespace
