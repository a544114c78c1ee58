/*
 * Reads and writes the player's gems, switches, portrait and timed bonuses through the protected
 * store. Gem count and loot end are also cached in the run's context because they are asked often;
 * ReadSaveAgain must drop both when a saving step is rolled back, or the caches would show values
 * the store no longer has. Setters for gems and notation dispatch events so that screens redraw.
 * Time sums saturate rather than overflow, whatever the clock or the save says.
 */
#include "game/state/UserData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Context.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/PrefTransaction.h"
#include "game/core/GameEvent.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/core/UnsetHook.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/GameData.h"
#include "game/tables/GameConstance.h"

namespace {

struct UserDataState {
    // Reading clamps to 0 and above, so a count read from the store cannot be mistaken for -1.
    int _userGemCache = -1;  // -1: not read yet
    // When the loot runs out (seconds since 1970); read once, then kept with every write.
    std::optional<int64_t> _lootEndCache;
    std::vector<SpinItemMeta> awardValue;
    UserData::Hooks hooks;
};

UserDataState& S() {
    return eng::Context::Current().Get<UserDataState>();
}

bool GetSwitch(const char* key) {
    return CodePlayerPrefs::GetInt(key, 1) == 1;
}
void SetSwitch(const char* key, bool open) {
    CodePlayerPrefs::SetInt(key, open ? 1 : 0);
}

// Whole seconds of the wall clock in 64 bits, saturated: a clock past 2038 or a strange
// one (infinite, NaN) still gives a number every sum below can take.
int64_t NowSeconds() {
    // Less than half the int64 range, so the cast is defined and negating the result or adding a
    // loot period to it cannot overflow.
    constexpr double kLimit = 4.0e18;
    const double t = std::floor(TimeUtil::GetCurrentTime());
    if (!(t > -kLimit)) return t > 0 ? int64_t(kLimit) : -int64_t(kLimit);  // NaN counts low
    return int64_t(std::min(t, kLimit));
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int ToInt(int64_t v) {
    return int(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

UserData::Hooks& UserData::hooks() {
    return S().hooks;
}

int UserData::getUserGem() {
    auto& s = S();
    if (s._userGemCache == -1)
        s._userGemCache =
            CodePlayerPrefs::GetIntIn(userGemSaveKey, 0, 0, std::numeric_limits<int>::max());
    return s._userGemCache;
}

void UserData::setUserGem(int num) {
    // A refused write leaves the gems as saved (and the refusal has told the screens).
    if (!CodePlayerPrefs::SetInt(userGemSaveKey, num)) return;
    // Cached before the event, so a listener that calls getUserGem sees the new count.
    S()._userGemCache = num;
    GameEvent::Dispatch(GameEvent::EvnetKey::GemEvent, {num});
}

int UserData::changeUserGem(int dn) {
    // Added in 64 bits, then clamped: 2147483640 plus 20 gives 2147483647 instead of wrapping.
    // After a refused write the count returned is the old one.
    setUserGem(ToInt(int64_t(getUserGem()) + dn));
    return getUserGem();
}

void UserData::ReadSaveAgain() {
    S()._userGemCache = -1;
    S()._lootEndCache.reset();
}

bool UserData::getUserSoundSwitch() {
    return GetSwitch(soundSwitchSaveKey);
}
bool UserData::getUserSESwitch() {
    return GetSwitch(seSwitchSaveKey);
}
bool UserData::getUserBGMSwitch() {
    return GetSwitch(bgmSwitchSaveKey);
}
bool UserData::getUserVibrationSwitch() {
    return GetSwitch(vibrationSwitchSaveKey);
}
void UserData::updateUserSoundSwitch(bool open) {
    SetSwitch(soundSwitchSaveKey, open);
}
void UserData::updateUserSESwitch(bool open) {
    SetSwitch(seSwitchSaveKey, open);
}
void UserData::updateUserBGMSwitch(bool open) {
    SetSwitch(bgmSwitchSaveKey, open);
}
void UserData::updateUserVibrationSwitch(bool open) {
    SetSwitch(vibrationSwitchSaveKey, open);
}

int UserData::getUserNumberNotation() {
    const int saved = CodePlayerPrefs::GetInt(numberNotationSaveKey, 0);
    return saved >= 0 && saved < StringTools::kNotationCount ? saved : 0;
}

void UserData::setUserNumberNotation(int notation) {
    notation = std::clamp(notation, 0, StringTools::kNotationCount - 1);
    CodePlayerPrefs::SetInt(numberNotationSaveKey, notation);
    // Must come before the events: the amounts they carry have not changed, they only make
    // listeners write them again in the new notation.
    StringTools::SetNotation(StringTools::Notation(notation));
    GameEvent::Dispatch(GameEvent::EvnetKey::CoinEvent, {GameData::getCoin()});
    GameEvent::Dispatch(GameEvent::EvnetKey::GemEvent, {getUserGem()});
}

std::string UserData::getUserHeadIcon() {
    return CodePlayerPrefs::GetString(headIconSaveKey, defaultHeadIcon);
}

void UserData::setUserHeadIcon(const std::string& path) {
    CodePlayerPrefs::SetString(headIconSaveKey, path);
}

namespace {

// Asked on every kill: deciphering the saved value each time would cost a few allocations.
int64_t LootEnd() {
    // Optional rather than a marker number, since a saved end may be any 64-bit value.
    auto& cache = S()._lootEndCache;
    if (!cache) cache = CodePlayerPrefs::GetLong(UserData::userLootTimesSaveKey, 0);
    return *cache;
}

void SetLootEnd(int64_t end) {
    S()._lootEndCache = end;
    CodePlayerPrefs::SetLong(UserData::userLootTimesSaveKey, end);
}

}  // namespace

int UserData::getUserLootTimes() {
    // An end of 10000 at time 9400 gives 600. With no period ever saved the end is 0, so the
    // result is far below 0 and is clamped to the int range.
    return ToInt(SaturatingAdd(LootEnd(), -NowSeconds()));
}

void UserData::addUserLootTimes() {
    // At time 10000, an end of 10600 moves to 12400, while one of 9000, already over, restarts
    // from now and gives 11800.
    SetLootEnd(SaturatingAdd(std::max(LootEnd(), NowSeconds()), lootPeriod));
}

void UserData::setUserLootTimes(int seconds) {
    // Replaces the period instead of extending it; 0 or a negative number ends it at once.
    SetLootEnd(SaturatingAdd(NowSeconds(), seconds));
}

namespace {
// Frenzy time is saved in whole milliseconds.
constexpr int kFrenzyMaxMs = int(GameConstance::frenzyMaxTime * 1000);
}  // namespace

float UserData::getFrenzyTime() {
    return float(CodePlayerPrefs::GetIntIn(frenzyTimeSaveKey, 0, 0, kFrenzyMaxMs)) / 1000.f;
}

// Fractions of a millisecond are cut: 1.2345 seconds saves 1234. The cap is applied before the
// cast, so even infinity fits an int.
void UserData::setFrenzyTime(float seconds) {
    // NaN fails the test and saves as none.
    const int ms = seconds > 0 ? int(std::min(seconds * 1000.f, float(kFrenzyMaxMs))) : 0;
    CodePlayerPrefs::SetInt(frenzyTimeSaveKey, ms);
}

void UserData::updateDailyGemReward() {
    const int today = TimeUtil::GetCurrentDay();
    // Not just equality: with the clock set back to an earlier day, the gift is not given again.
    if (CodePlayerPrefs::GetInt(dailyGemRewardSaveKey, 0) >= today) return;
    {
        // The day and its gems are saved as one step.
        eng::PrefTransaction tx(eng::PrefStore::Current());
        CodePlayerPrefs::SetInt(dailyGemRewardSaveKey, today);
        changeUserGem(dailyGemReward);
        // When the step is not saved, the animation is skipped too, so no gift is shown that was
        // not kept.
        if (!tx.Commit()) return;
    }
    UnsetHook::Call(S().hooks.playDailyGemAnimation, "UserData.playDailyGemAnimation");
}

void UserData::Flush() {
    CodePlayerPrefs::Save();
}

std::vector<SpinItemMeta>& UserData::awardValue() {
    // A reference into the run's state: callers change the list in place, and nothing here saves
    // it.
    return S().awardValue;
}
