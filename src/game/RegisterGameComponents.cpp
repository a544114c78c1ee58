/*
 * Prepares what templates need before anything is built from them: picture name aliases first,
 * then the component types, the engine's groups ahead of the game's. Each group has its own
 * register function, so a new component belongs in its group's function rather than here.
 */
#include "game/RegisterGameComponents.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/render/RegisterRender.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RegisterUi.h"
#include "game/audio/RegisterGameAudio.h"
#include "game/battle/RegisterBattleField.h"
#include "game/battle/RegisterDefenders.h"
#include "game/progression/RegisterProgression.h"
#include "game/progression/RegisterRewardWindows.h"
#include "game/ui/RegisterDialogs.h"
#include "game/ui/RegisterGameUi.h"
#include "game/ui/RegisterMainScreen.h"

void RegisterGameComponents() {
    // Picture folders the tables and windows name, where the art actually lives.
    eng::Resources::AddAlias("DefenderHead/", "art/units/");
    // Two prefixes lead to the same folder, so both names share one set of pictures.
    eng::Resources::AddAlias("DefenderShop/", "art/units/");
    eng::Resources::AddAlias("headIcon/", "art/headIcon/");
    // The aliases from here on stop inside a file name, not at a slash, so each speaks for a
    // family of pictures, not a whole folder.
    eng::Resources::AddAlias("DynamicUI/phb_", "art/dynamic/phb_");
    eng::Resources::AddAlias("DynamicUI/mr_", "art/dynamic/mr_");
    eng::Resources::AddAlias("WheelUI/wheel_", "art/wheel/wheel_");
    eng::Resources::AddAlias("WheelUI/coin", "art/ui/coin");
    eng::Resources::AddAlias("WheelUI/gem", "art/ui/main_gem");
    eng::RegisterRenderComponents();
    eng::RegisterUiComponents();
    eng::RegisterAnimComponents();
    RegisterGameUiComponents();
    RegisterDialogComponents();
    RegisterMainScreenComponents();
    RegisterGameAudioComponents();
    RegisterBattleFieldComponents();
    RegisterDefenderComponents();
    RegisterRewardWindowComponents();
    RegisterProgressionComponents();
}
