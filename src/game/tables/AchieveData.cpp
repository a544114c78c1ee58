/*
 * Builds one achievement step's claim key and its localized text.
 */
#include "game/tables/AchieveData.h"

#include <fmt/format.h>

#include "game/core/GameLocalizationWrap.h"
#include "game/core/StringTools.h"

// IntroduceNow reads TaskNum and Id, so both must stay declared before Introduce. Id 3, step 20,
// reward 50 gives "3AchieveMent_2050".
AchieveData::AchieveData(int id, int taskNum, int rewardNum)
    : Id(id),
      TaskNum(taskNum),
      RewardNum(rewardNum),
      ArchieveKey(fmt::format("{}AchieveMent_{}{}", id, taskNum, rewardNum)),
      Introduce(IntroduceNow()) {}

std::string AchieveData::IntroduceNow() const {
    return StringTools::Format(GameLocalizationWrap::Get("ArchieveIntroduce"),
                               {std::to_string(TaskNum), std::to_string(Id)});
}
