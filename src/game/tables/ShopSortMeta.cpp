/*
 * Copies the cells in Columns order, so MAX[2] holds column "MAX_2".
 */
#include "game/tables/ShopSortMeta.h"

void ShopSortMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    MAX.clear();
    MAX.reserve(Columns.size());
    for (const char* column : Columns) MAX.push_back(source.Text(column));
}
