#include "game/RegisterGameComponents.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/resources/Resources.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUi.h"
#include "game/audio/RegisterGameAudio.h"
#include "game/battle/RegisterBattleField.h"
#include "game/battle/RegisterDefenders.h"
#include "game/progression/RegisterRewardWindows.h"
#include "game/ui/RegisterDialogs.h"
#include "game/ui/RegisterGameUi.h"
#include "game/ui/RegisterMainScreen.h"

void RegisterGameComponents() {
    // Picture folders the tables and windows name, where the art actually lives.
    eng::Resources::AddAlias("DefenderHead/", "art/units/");
    eng::Resources::AddAlias("DefenderShop/", "art/units/");
    eng::Resources::AddAlias("headIcon/", "art/headIcon/");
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
}
