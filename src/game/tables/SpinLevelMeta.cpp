/*
 * Reads the spin columns in order, so spins[2] holds "spin2".
 */
#include "game/tables/SpinLevelMeta.h"

void SpinLevelMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    spins = {source.Int("spin0"), source.Int("spin1"), source.Int("spin2"), source.Int("spin3")};
}
