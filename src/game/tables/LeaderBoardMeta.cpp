/*
 * Fills one rival's row, reading the name as text and the other cells, portrait included, as
 * integers.
 */
#include "game/tables/LeaderBoardMeta.h"

void LeaderBoardMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    UserLv = source.Int("UserLv");
    Name = source.Text("Name");
    Check = source.Int("Check");
    Checkpoint = source.Int("Checkpoint");
    Progres = source.Int("Progres");
    HeadIcon = source.Int("HeadIcon");
}
