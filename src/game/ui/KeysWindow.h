#pragma once
// The small overlay of the desktop keys (F1 or ?): a dimmed screen and a panel listing what
// each key does. A tap on the dim, its close button, the back key or F1 again closes it. Lives
// from its Show to its close.
#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

class KeysWindow : public UIWindowOf<KeysWindow> {
  public:
    static constexpr const char* kName = "KeysWindow";

    eng::Handle<eng::GameObject> btnClose, mask;

    static KeysWindow* Show();
    // Opens the overlay, or closes it when it is open.
    static void Toggle();

    void OnShow() override;
    void OnClose() override;
    const char* TypeName() const override { return "KeysWindow"; }
    // Opened by the player's key: pop-ups wait until it closes.
    Role role() const override { return Role::Player; }

  private:
    bool m_backRegistered = false;
};
