#include "game/RegisterGameComponents.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUi.h"
#include "game/audio/RegisterGameAudio.h"
#include "game/battle/RegisterBattleField.h"
#include "game/battle/RegisterDefenders.h"
#include "game/ui/RegisterDialogs.h"
#include "game/ui/RegisterGameUi.h"

void RegisterGameComponents() {
    eng::RegisterRenderComponents();
    eng::RegisterUiComponents();
    eng::RegisterAnimComponents();
    RegisterGameUiComponents();
    RegisterDialogComponents();
    RegisterGameAudioComponents();
    RegisterBattleFieldComponents();
    RegisterDefenderComponents();
}
