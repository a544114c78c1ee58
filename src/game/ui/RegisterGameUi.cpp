#include "game/ui/RegisterGameUi.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/ui/ControllerTable.h"
#include "game/ui/UIRoot.h"

void RegisterGameUiComponents() {
    auto& reg = eng::ComponentRegistry::Instance();
    reg.Define<UIRoot>("UIRoot").Field("mainCamera", &UIRoot::mainCamera);
    reg.Define<ControllerTable>("ControllerTable")
        .Field("Name", &ControllerTable::Name)
        .Field("KeyList", &ControllerTable::KeyList)
        .Field("ValueList", &ControllerTable::ValueList);
}
