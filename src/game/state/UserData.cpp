#include "game/state/UserData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Context.h"
#include "game/core/GameEvent.h"
#include "game/core/TimeUtil.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/core/UnsetHook.h"

namespace {

struct UserDataState {
    int _userGemCache = -1;  // -1: not read yet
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

int NowSeconds() {
    return int(std::floor(TimeUtil::GetCurrentTime()));
}

int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return int(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

UserData::Hooks& UserData::hooks() {
    return S().hooks;
}

int UserData::getUserGem() {
    auto& s = S();
    if (s._userGemCache == -1) s._userGemCache = CodePlayerPrefs::GetInt(userGemSaveKey, 0);
    return s._userGemCache;
}

void UserData::setUserGem(int num) {
    S()._userGemCache = num;
    CodePlayerPrefs::SetInt(userGemSaveKey, num);
    GameEvent::Dispatch(GameEvent::EvnetKey::GemEvent, {num});
}

int UserData::changeUserGem(int dn) {
    setUserGem(SaturatingAdd(getUserGem(), dn));
    return S()._userGemCache;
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

std::string UserData::getUserHeadIcon() {
    return CodePlayerPrefs::GetString(headIconSaveKey, defaultHeadIcon);
}

void UserData::setUserHeadIcon(const std::string& path) {
    CodePlayerPrefs::SetString(headIconSaveKey, path);
}

int UserData::getUserLootTimes() {
    return SaturatingAdd(CodePlayerPrefs::GetInt(userLootTimesSaveKey, 0), -NowSeconds());
}

void UserData::addUserLootTimes() {
    const int end = std::max(CodePlayerPrefs::GetInt(userLootTimesSaveKey, 0), NowSeconds());
    CodePlayerPrefs::SetInt(userLootTimesSaveKey, SaturatingAdd(end, lootPeriod));
}

void UserData::updateDailyGemReward() {
    const int today = TimeUtil::GetCurrentDay();
    if (CodePlayerPrefs::GetInt(dailyGemRewardSaveKey, 0) >= today) return;
    CodePlayerPrefs::SetInt(dailyGemRewardSaveKey, today);
    changeUserGem(dailyGemReward);
    UnsetHook::Call(S().hooks.playDailyGemAnimation, "UserData.playDailyGemAnimation");
}

void UserData::Flush() {
    CodePlayerPrefs::Save();
}

std::vector<SpinItemMeta>& UserData::awardValue() {
    return S().awardValue;
}
