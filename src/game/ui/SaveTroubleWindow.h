#pragma once
// The system message that the save cannot be written: shown at once over everything (it
// never waits behind other windows), naming why (no space left, read-only, an I/O error).
// Watch() runs every frame: it shows the message the first time saving fails in a run,
// later failures only as a tip, and a tip when saving works again (closing the message if
// it is still up). The store tries again by itself at a slowing pace.
#include <string>

#include "engine/core/Object.h"
#include "engine/storage/IPrefStore.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class SaveTroubleWindow : public UIWindowOf<SaveTroubleWindow> {
  public:
    static constexpr const char* kName = "SaveTroubleWindow";
    // Above dialogs: nothing the game opens covers it.
    static constexpr int kLayerSystem = kLayerDialog + 1;

    eng::Handle<eng::Text> labelMsg;
    eng::Handle<eng::Button> btnOk;
    std::string msg;

    static SaveTroubleWindow* Show(const std::string& msg);
    static void Watch();
    // The message for a refusal, in the current language.
    static std::string Message(eng::WriteFault fault);

    void OnShow() override;
    void OnClose() override;
    // Stays the last window drawn, whatever opens after it.
    void LateUpdate(float dt) override;
    int DrawLayer() const override { return kLayerSystem; }
    const char* TypeName() const override { return "SaveTroubleWindow"; }

  private:
    bool m_backRegistered = false;
};
