#pragma once
// One invented rival of the leaderboard; the id is its rank position.
#include <string>

#include "game/tables/MetaBase.h"

class LeaderBoardMeta : public MetaClass<LeaderBoardMeta> {
  public:
    static constexpr const char* TableName = "leaderBoard";
    int UserLv = 0;  // best defender level
    std::string Name;
    int Check = 0;       // level
    int Checkpoint = 0;  // wave
    int Progres = 0;     // progress value shown in the list
    int HeadIcon = 0;    // portrait number
    void OnLoad(const MetaRow& source) override;
};
