#pragma once
// The message box: a message with OK and, when a cancel action is given, Cancel. Each
// Show makes a new box (Instance is the newest). A button closes the box first and then
// runs its action, so an action may open another box. While the box is the newest window
// the back key closes it without running either action.
#include <string>

#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class DialogWindow : public UIWindowOf<DialogWindow> {
  public:
    static constexpr const char* kName = "DialogWindow";

    eng::Handle<eng::Text> labelMsg;
    eng::Handle<eng::Button> btnOk, btnCancel;
    std::string msg;
    UITools::Callback okFunc, cancelFunc;

    // No `cancelFunc` means a single, centred OK button.
    static DialogWindow* Show(const std::string& msg, UITools::Callback okFunc,
                              UITools::Callback cancelFunc = nullptr);

    void callOk();
    void callCancel();

    void OnShow() override;
    void OnClose() override;
    const char* TypeName() const override { return "DialogWindow"; }
    Role role() const override { return Role::System; }
    int DrawLayer() const override { return kLayerSystem; }

  private:
    // Closes this box at once, then runs `action` (copied first: the box is gone by then).
    void CloseThen(const UITools::Callback& action);
    bool m_backRegistered = false;
};
