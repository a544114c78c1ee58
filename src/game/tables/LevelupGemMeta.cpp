/*
 * Fills one level-up gift row from its integer cells.
 */
#include "game/tables/LevelupGemMeta.h"

void LevelupGemMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    gem = source.Int("gem");
}
