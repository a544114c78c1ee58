#pragma once
// The coin price of a defender in the shop and at the main screen's quick-buy button: the
// table price grown by the purchases of that defender so far. Stateless.
#include "game/core/BigInteger.h"

class ShopPrice {
  public:
    // Coin price of one more defender `id`. The result is kept, not copied: it holds until
    // the next call, so a caller that needs it longer takes a copy.
    static const BigInteger& GetDefenderBuyPrice(int id);
};
