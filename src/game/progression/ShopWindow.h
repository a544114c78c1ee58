#pragma once
// The defender shop. For now its price formula and the coin purchase, which the main
// screen's quick-buy button shares; the window itself is built on these.
#include "game/core/BigInteger.h"

class ShopWindow {
  public:
    // Coin price of one more defender `id`: the table price grown by the purchases so far.
    static BigInteger GetDefenderBuyPrice(int id);
    // The coin purchase: refused with a tip when the board is full or coins are short.
    static void CallBuyDefender(int id, bool noegg);
};
