#include "game/progression/ShopWindow.h"

#include "game/battle/DefenderManager.h"
#include "game/state/ShopPrice.h"

BigInteger ShopWindow::GetDefenderBuyPrice(int id) {
    return ShopPrice::GetDefenderBuyPrice(id);
}

void ShopWindow::CallBuyDefender(int id, bool noegg) {
    DefenderManager::BuyDefender(id, noegg);
}
