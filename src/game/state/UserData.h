#pragma once
// The player's second currency and personal settings: gems, the sound and vibration
// switches, the portrait, the triple-loot period, the frenzy time left, the daily gem gift and the
// lucky wheel's current prizes. Values live in the protected store and are read on first use (the
// gem count is cached for the run); every write goes to the store at once. State lives in the run's
// context.
#include <functional>
#include <string>
#include <vector>

#include "game/tables/SpinItemMeta.h"

class UserData {
  public:
    // Save keys: each key text is its field name.
    static constexpr const char* userGemSaveKey = "userGemSaveKey";
    static constexpr const char* soundSwitchSaveKey = "soundSwitchSaveKey";
    static constexpr const char* seSwitchSaveKey = "seSwitchSaveKey";
    static constexpr const char* bgmSwitchSaveKey = "bgmSwitchSaveKey";
    static constexpr const char* vibrationSwitchSaveKey = "vibrationSwitchSaveKey";
    static constexpr const char* headIconSaveKey = "headIconSaveKey";
    static constexpr const char* numberNotationSaveKey = "numberNotationSaveKey";
    static constexpr const char* userLootTimesSaveKey = "userLootTimesSaveKey";
    static constexpr const char* dailyGemRewardSaveKey = "dailyGemRewardSaveKey";
    static constexpr const char* frenzyTimeSaveKey = "frenzyTimeSaveKey";

    static constexpr const char* defaultHeadIcon = "profile_pic1";
    static constexpr int dailyGemReward = 20;
    // Length of one triple-loot period, in seconds.
    static constexpr int lootPeriod = 30 * 60;

    // Calls into the interface that other subsystems provide; each does nothing until its
    // owner sets it.
    struct Hooks {
        // The title bar's gem animation after the daily gift.
        std::function<void()> playDailyGemAnimation;
    };
    static Hooks& hooks();

    // Gems: a saved count below 0 reads as 0. No lower limit on changes: spending callers
    // check first.
    static int getUserGem();
    static void setUserGem(int num);
    static int changeUserGem(int dn);
    // Forgets what was read from the store, after a refused step rolled it back.
    static void ReadSaveAgain();

    // Switches: on only when the stored value is exactly 1 (default 1).
    static bool getUserSoundSwitch();
    static bool getUserSESwitch();
    static bool getUserBGMSwitch();
    static bool getUserVibrationSwitch();
    static void updateUserSoundSwitch(bool open);
    static void updateUserSESwitch(bool open);
    static void updateUserBGMSwitch(bool open);
    static void updateUserVibrationSwitch(bool open);

    // How large amounts are written (StringTools::Notation: 0 letters, 1 scientific, 2
    // engineering); a saved value out of range reads as letters. Setting it applies it and
    // redraws amounts.
    static int getUserNumberNotation();
    static void setUserNumberNotation(int notation);

    // Portrait picture name.
    static std::string getUserHeadIcon();
    static void setUserHeadIcon(const std::string& path);

    // Seconds of triple loot left: positive while the period runs, 0 or less otherwise.
    static int getUserLootTimes();
    // Extends the period by lootPeriod from its end, or from now when it is over.
    static void addUserLootTimes();
    // Sets the seconds of triple loot left from now (a preset's lootSeconds).
    static void setUserLootTimes(int seconds);

    // Seconds of frenzy left as last saved (to the millisecond), in 0..frenzyMaxTime: frenzy
    // bought outlives the run that bought it.
    static float getFrenzyTime();
    static void setFrenzyTime(float seconds);

    // Twenty gems once per local calendar day (the first opening of all gives one too).
    static void updateDailyGemReward();

    static void Flush();

    // The wheel's six current prizes, kept for the run.
    static std::vector<SpinItemMeta>& awardValue();
};
