// Grants saved as owed: what lands, what is taken back, and what the next run pays.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "game/core/InvokeFunc.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/GameData.h"
#include "game/state/OwedGrants.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "support/StateFixture.h"

namespace {

using Grant = OwedGrants::Grant;

// Time is simulated, so a delay passes only when a test moves the clock. The engine owns the clock
// through its unique_ptr and the raw pointer is kept just to advance it. It must stay declared
// before engine, which is initialised from it.
struct OwedGrantsTest : testutil::StateFixture {
    eng::SimulatedWallClock* clock = new eng::SimulatedWallClock(1709942400.0);
    eng::Engine engine{nullptr, std::unique_ptr<eng::WallClock>(clock)};
    OwedGrantsTest() {
        MetaManager::Init();
        GameData::Init();
        GameData::setCoin(1000);
        UserData::setUserGem(10);
        GameData::setWheelNumberOfFree(1);
    }
    // Runs the delayed calls by hand. A test first advances the clock past the delay, as with 1
    // second against 0.9.
    static void Pump() { InvokeFunc::_HandleInvokeFuncs(); }
};

TEST_F(OwedGrantsTest, APaymentIsOwedUntilItLandsAndLandsOnce) {
    const Grant g{BigInteger(250), 5, 0};
    OwedGrants::PayLater(0.9f, g);
    EXPECT_EQ(OwedGrants::Owed(), g);
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000));  // not before the fly-in lands
    clock->Advance(1);
    Pump();
    EXPECT_EQ(GameData::getCoin(), BigInteger(1250));
    EXPECT_EQ(UserData::getUserGem(), 15);
    EXPECT_EQ(OwedGrants::Owed(), Grant{});
    // A payment that has landed must not run again, so the balance stays at 1250.
    Pump();
    EXPECT_EQ(GameData::getCoin(), BigInteger(1250));
}

TEST_F(OwedGrantsTest, TheNextRunPaysWhatWasOwedOnceAndWithinTheDailySpins) {
    // Debts add up to 40 + 60 coins, 3 + 0 gems and 1 + 5 spins. Init pays the coins and gems in
    // full, while the spins end at WheelNumberOfFree.
    OwedGrants::Owe({BigInteger(40), 3, 1});
    OwedGrants::Owe({BigInteger(60), 0, 5});
    GameData::Init();  // the next run loading the same save
    EXPECT_EQ(GameData::getCoin(), BigInteger(1100));
    EXPECT_EQ(UserData::getUserGem(), 13);
    EXPECT_EQ(GameData::getWheelNumberOfFree(), GameConstance::WheelNumberOfFree);
    EXPECT_TRUE(LogMentions("had not landed: coins, gems, wheel spins"));
    // The log names the kinds that were owed but not the amount, here 100 coins.
    EXPECT_FALSE(LogMentions("100"));
    GameData::Init();
    EXPECT_EQ(GameData::getCoin(), BigInteger(1100));
}

TEST_F(OwedGrantsTest, ForgivingNeverGoesBelowNothingAndBadSavedValuesOweNothing) {
    OwedGrants::Owe({BigInteger(10), 2, 0});
    // Each part stops at zero by itself: 10 - 50 coins would otherwise leave -40.
    OwedGrants::Forgive({BigInteger(50), 9, 1});
    EXPECT_EQ(OwedGrants::Owed(), Grant{});

    CodePlayerPrefs::SetString(OwedGrants::coinKey, "12x");
    CodePlayerPrefs::SetInt(OwedGrants::gemKey, -4);
    GameData::Init();
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000));
    EXPECT_EQ(UserData::getUserGem(), 10);
    EXPECT_TRUE(LogMentions(OwedGrants::coinKey));
}

}  // namespace
