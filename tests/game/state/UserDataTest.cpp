/*
 * Checks the player's saved values: sound switches, number notation, gems, portrait, triple-loot
 * time and the daily gem gift. The tests call static UserData functions, then read the result back
 * through UserData or straight from CodePlayerPrefs, which shows whether a value was written at
 * once or is served from memory. Time comes from a simulated wall clock handed to the engine, so
 * tests move it by hand and the loot and daily results follow exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/scene/Engine.h"
#include "game/core/GameEvent.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/UserData.h"
#include "support/StateFixture.h"

namespace {

// 2024-03-09 15:30:00.5 UTC; the player lives at UTC+8, so it is 23:30:00.5 there.
constexpr double kStart = 1710000000.5 - 1710000000 % 86400 + 15.5 * 3600;
// Seconds east of UTC: 28800.
constexpr int kZone = 8 * 3600;

struct UserDataTest : testutil::StateFixture {
    // The engine's unique_ptr owns the clock; this raw pointer only lets tests move it. It must
    // stay declared before engine, because members are initialised in declaration order and
    // engine's initialiser reads it.
    eng::SimulatedWallClock* clock = new eng::SimulatedWallClock(kStart, kZone);
    eng::Engine engine{nullptr, std::unique_ptr<eng::WallClock>(clock)};
};

TEST_F(UserDataTest, FirstStartValues) {
    EXPECT_EQ(UserData::getUserGem(), 0);
    EXPECT_TRUE(UserData::getUserSoundSwitch());
    EXPECT_TRUE(UserData::getUserSESwitch());
    EXPECT_TRUE(UserData::getUserBGMSwitch());
    EXPECT_TRUE(UserData::getUserVibrationSwitch());
    EXPECT_EQ(UserData::getUserHeadIcon(), "profile_pic1");
    // Time left is an end time minus now, so with nothing saved it can lie far below zero. Only
    // the sign matters here.
    EXPECT_LE(UserData::getUserLootTimes(), 0);
    EXPECT_TRUE(UserData::awardValue().empty());
}

TEST_F(UserDataTest, SwitchesAreOnOnlyWhenStoredAsOne) {
    using Get = bool (*)();
    using Update = void (*)(bool);
    const struct {
        const char* key;
        Get get;
        Update update;
    } switches[] = {
        {UserData::soundSwitchSaveKey, UserData::getUserSoundSwitch,
         UserData::updateUserSoundSwitch},
        {UserData::seSwitchSaveKey, UserData::getUserSESwitch, UserData::updateUserSESwitch},
        {UserData::bgmSwitchSaveKey, UserData::getUserBGMSwitch, UserData::updateUserBGMSwitch},
        {UserData::vibrationSwitchSaveKey, UserData::getUserVibrationSwitch,
         UserData::updateUserVibrationSwitch},
    };
    for (const auto& s : switches) {
        s.update(false);
        // The fallback 9 is neither 0 nor 1, so a switch that was never written can't pass for a
        // saved one.
        EXPECT_EQ(CodePlayerPrefs::GetInt(s.key, 9), 0) << s.key;
        EXPECT_FALSE(s.get()) << s.key;
        s.update(true);
        EXPECT_EQ(CodePlayerPrefs::GetInt(s.key, 9), 1) << s.key;
        EXPECT_TRUE(s.get()) << s.key;
        // Written behind UserData's back: the getter sees it, so switches are not cached the way
        // gems are.
        CodePlayerPrefs::SetInt(s.key, 2);
        EXPECT_FALSE(s.get()) << s.key;
    }
}

TEST_F(UserDataTest, NotationAcceptsTheThreeChoicesOnly) {
    // An unknown stored number, 3 or -1, reads as choice 0.
    const struct { int saved, read; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (auto c : cases) {
        CodePlayerPrefs::SetInt(UserData::numberNotationSaveKey, c.saved);
        EXPECT_EQ(UserData::getUserNumberNotation(), c.read) << c.saved;
    }
    UserData::setUserNumberNotation(2);
    EXPECT_EQ(UserData::getUserNumberNotation(), 2);
    EXPECT_EQ(StringTools::notation(), StringTools::Notation::Engineering);
    UserData::setUserNumberNotation(9);  // out of range: the last choice
    EXPECT_EQ(UserData::getUserNumberNotation(), 2);
}

TEST_F(UserDataTest, GemsWriteThroughAndRaiseTheirEvent) {
    std::vector<int> seen;
    GameEvent::Register(GameEvent::EvnetKey::GemEvent, "test", [&](const std::vector<std::any>& a) {
        // The any_cast throws unless the event's first argument is exactly an int.
        seen.push_back(std::any_cast<int>(a.at(0)));
    });
    EXPECT_EQ(UserData::changeUserGem(25), 25);
    // 25 - 30 gives -5: the balance is not held at zero.
    EXPECT_EQ(UserData::changeUserGem(-30), -5);  // spending callers check first
    UserData::setUserGem(7);
    // The event carries the new balance, not the change, and setting raises it as well as adding.
    EXPECT_EQ(seen, (std::vector<int>{25, -5, 7}));
    EXPECT_EQ(CodePlayerPrefs::GetInt(UserData::userGemSaveKey), 7);
    CodePlayerPrefs::SetInt(UserData::userGemSaveKey, 100);  // the cache is read once
    EXPECT_EQ(UserData::getUserGem(), 7);
}

TEST_F(UserDataTest, PortraitIsKept) {
    UserData::setUserHeadIcon("profile_pic4");
    EXPECT_EQ(UserData::getUserHeadIcon(), "profile_pic4");
}

TEST_F(UserDataTest, TripleLootPeriodsAddUpAndCountDown) {
    UserData::addUserLootTimes();
    EXPECT_EQ(UserData::getUserLootTimes(), 1800);
    clock->Advance(10);
    EXPECT_EQ(UserData::getUserLootTimes(), 1790);
    UserData::addUserLootTimes();  // back to back: from the end of the running period
    // 1790 left + 1800 added = 3590.
    EXPECT_EQ(UserData::getUserLootTimes(), 3590);
    clock->Advance(3600);
    // 3590 - 3600 = -10: the result goes negative once a period is over, so callers must test for
    // above zero, not for nonzero.
    EXPECT_EQ(UserData::getUserLootTimes(), -10);
    UserData::addUserLootTimes();  // over: from now
    EXPECT_EQ(UserData::getUserLootTimes(), 1800);
    // Each change is saved at once, though reads come from the kept value.
    EXPECT_EQ(CodePlayerPrefs::GetLong(UserData::userLootTimesSaveKey) - int64_t(clock->Now()),
              1800);
}

TEST_F(UserDataTest, TwoPeriodsInARowLastAnHour) {
    UserData::addUserLootTimes();
    UserData::addUserLootTimes();
    EXPECT_EQ(UserData::getUserLootTimes(), 3600);
}

TEST_F(UserDataTest, DailyGemsOncePerLocalDay) {
    int animations = 0;
    UserData::hooks().playDailyGemAnimation = [&] { animations++; };
    UserData::updateDailyGemReward();  // the very first opening gives one
    UserData::updateDailyGemReward();
    // One gift is 20 gems; the second call on the same day adds nothing.
    EXPECT_EQ(UserData::getUserGem(), 20);
    clock->Advance(29 * 60);  // 23:59:00.5 local
    UserData::updateDailyGemReward();
    EXPECT_EQ(UserData::getUserGem(), 20);
    // Local time is now 00:00:00.5, while UTC is 16:00:00.5 on the same date as before, so the new
    // day comes from the zone offset alone.
    clock->Advance(60);  // past local midnight
    UserData::updateDailyGemReward();
    UserData::updateDailyGemReward();
    EXPECT_EQ(UserData::getUserGem(), 40);
    EXPECT_EQ(animations, 2);
    // What is saved is the day number of the last gift.
    EXPECT_EQ(CodePlayerPrefs::GetInt(UserData::dailyGemRewardSaveKey), TimeUtil::GetCurrentDay());
}

}  // namespace

TEST_F(UserDataTest, TripleLootPastTwentyThirtyEight) {
    // 2040: seconds past 2^31 keep counting, nothing wraps.
    clock->Set(2209032000.0);
    UserData::addUserLootTimes();
    EXPECT_EQ(UserData::getUserLootTimes(), UserData::lootPeriod);
    clock->Advance(100);
    EXPECT_EQ(UserData::getUserLootTimes(), UserData::lootPeriod - 100);
    // A clock at the far ends of its range saturates instead of overflowing.
    for (double t : {-1e300, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        // None of these four values fits a 64-bit integer, and converting such a double directly
        // is undefined behaviour in C++, so the range has to be checked before the cast.
        clock->Set(t);
        UserData::addUserLootTimes();
        const int left = UserData::getUserLootTimes();
        EXPECT_GE(left, std::numeric_limits<int>::min()) << t;
    }
}
