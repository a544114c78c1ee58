/*
 * Fills one quick-buy row from its integer cells by name.
 */
#include "game/tables/BuyButtonMeta.h"

void BuyButtonMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    button = source.Int("button");
}
