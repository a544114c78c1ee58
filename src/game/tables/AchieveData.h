#pragma once
// One step of an achievement: reached after `TaskNum` completions, paying `RewardNum` gems.
#include <string>

class AchieveData {
  public:
    AchieveData(int id, int taskNum, int rewardNum);

    int Id;
    int TaskNum;
    int RewardNum;
    // Storage key of the step's claimed flag: id, "AchieveMent_", step, reward.
    std::string ArchieveKey;
    // The localized "ArchieveIntroduce" text with the step and the id filled in, in the
    // language of when the tables loaded.
    std::string Introduce;
    // The same text in the language chosen now (the player may switch while playing).
    std::string IntroduceNow() const;
};
