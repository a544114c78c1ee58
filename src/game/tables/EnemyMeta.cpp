#include "game/tables/EnemyMeta.h"

void EnemyMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    hp = source.Big("hp");
    // The table gives path units per frame at 60 frames per second.
    speed = source.Float("spd") * 60.0f;
    money = source.Big("money");
    prefab = source.Text("prefab");
}
