#pragma once
// The defender level the quick-buy button buys, keyed by the best defender level.
#include "game/tables/MetaBase.h"

class BuyButtonMeta : public MetaClass<BuyButtonMeta> {
  public:
    static constexpr const char* TableName = "buyButton";
    int button = 0;
    void OnLoad(const MetaRow& source) override;
};
