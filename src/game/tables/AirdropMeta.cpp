/*
 * Fills one airdrop row from its integer cells by column name.
 */
#include "game/tables/AirdropMeta.h"

void AirdropMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    out1 = source.Int("out1");
    out2 = source.Int("out2");
}
