/*
 * Converts one row's cells; a missing or unconvertible one throws MetaDataError from MetaRow.
 */
#include "game/tables/SpinItemMeta.h"

void SpinItemMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    type = source.Text("type");
    rarity = source.Int("rarity");
    weight = source.Float("weight");
    rewards = source.Float("rewards");
}
