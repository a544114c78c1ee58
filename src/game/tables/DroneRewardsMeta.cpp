/*
 * Fills one drone delivery row from its integer cells by name.
 */
#include "game/tables/DroneRewardsMeta.h"

void DroneRewardsMeta::OnLoad(const MetaRow& source) {
    id = source.Int("id");
    reward = source.Int("reward");
}
