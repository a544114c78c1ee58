#pragma once
// One step of the first-run tutorial. Its id stays 0: the step number keys the table, and
// the tutorial's order comes from the saved step.
#include <array>
#include <string>

#include "game/tables/MetaBase.h"

class NoviceGuideMeta : public MetaClass<NoviceGuideMeta> {
  public:
    static constexpr const char* TableName = "noviceGuide";
    int type = 0;
    std::string describe;  // localization key of the step's text
    std::string guide;     // the highlighted area: four numbers joined by "|"
    int nextID = 0;
    // The four numbers of `guide` (position and size of the highlighted area).
    std::array<float, 4> guideValues{};
    void OnLoad(const MetaRow& source) override;
};
