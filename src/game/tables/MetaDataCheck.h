#pragma once
// The consistency rules of the shipped tables, beyond what the loader itself refuses: every
// level, wave, defender level and enemy that a row names exists, waves are never empty, the
// curves rise, the wheel can be filled, rivals are ranked. Used by --check-data and the
// tests; the game itself trusts its tables.
#include <iosfwd>
#include <string>
#include <vector>

#include "game/core/TutorialStep.h"

class MetaDataCheck {
  public:
    // Portraits "headIcon/profile_pic1" ... "profile_pic<PortraitCount>" exist.
    static constexpr int PortraitCount = 12;
    static constexpr int GuideSteps = TutorialStep::Last;

    // Loads the tables (MetaManager::Init) when they are not loaded yet, selecting English
    // first when no language is active; prints one summary line per table and one line per
    // problem. True when the tables loaded and no rule is broken.
    static bool Run(std::ostream& out);
    // The broken rules of the loaded tables, one text each; empty when all hold.
    static std::vector<std::string> Problems();
};
