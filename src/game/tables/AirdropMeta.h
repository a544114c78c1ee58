#pragma once
// The defender levels of free drops, keyed by the best defender level: always out1 when
// out2 is 0, else one of the two.
#include "game/tables/MetaBase.h"

class AirdropMeta : public MetaClass<AirdropMeta> {
  public:
    static constexpr const char* TableName = "airdrop";
    int out1 = 0;
    int out2 = 0;
    void OnLoad(const MetaRow& source) override;
};
