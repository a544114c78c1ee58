#pragma once
// The settings window, opened from the main screen and the shop: the sound-effects and
// music switches (they act at once and are saved), the player's name with its rename
// panel, and the portrait with its panel of choices (a pick is saved at once, whichever
// button closes the panel). Lives from its Show to its close.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/state/PlayerName.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Image;
class InputField;
class Text;
}  // namespace eng

class SetWindow : public UIWindowOf<SetWindow> {
  public:
    static constexpr const char* kName = "SetWindow";
    // Portrait pictures are "headIcon/<name>" under the art folder.
    static constexpr const char* kHeadIconArt = "art/headIcon/";
    static constexpr const char* kHeadIconPrefix = "profile_pic";
    static constexpr int kNameMinLength = PlayerName::kMinLength,
                         kNameMaxLength = PlayerName::kMaxLength;
    // Shown as typed: this refusal has no translation.
    static constexpr const char* kNameTooShort = "name length too short!";

    eng::Handle<eng::GameObject> SoundOpen, SoundClose, MusicOpen, MusicClose, btnClose;
    eng::Handle<eng::Text> Name_Text;
    eng::Handle<eng::GameObject> Rename, RenamePanel;
    eng::Handle<eng::InputField> InputFile_Name;
    eng::Handle<eng::GameObject> CloseButton, ClalmButton;
    eng::Handle<eng::Image> headICon;
    eng::Handle<eng::GameObject> headIConBtn, setHeadPanel, headCloseBtn, headClalmBtn;
    std::vector<eng::Handle<eng::GameObject>> headList;
    // The number notation row: the button flips letters and scientific, its label names the
    // one in use.
    eng::Handle<eng::GameObject> btnNotation;
    eng::Handle<eng::Text> labelNotation;

    static SetWindow* Show();

    // The sprite path of portrait `name` ("profile_pic3").
    static std::string HeadIconSprite(const std::string& name);
    // `typed` without control characters and cut to kNameMaxLength characters; otherwise
    // exactly as typed (any letters, spaces and symbols are kept, nothing is interpreted).
    static std::string CleanName(std::string_view typed);

    // The switches: flip, show the new look, apply and save.
    void ToggleSound();
    void ToggleMusic();
    void ToggleNotation();
    // The rename panel.
    void OpenRename();
    void CloseRename();
    // Takes the typed name when it is long enough, else shows why not; closes the panel.
    void ClaimName();
    // The portrait panel.
    void OpenHeadPanel();
    void PickHead(int index);  // 1 .. headList.size()
    void CloseHeadPanel();

    void OnShow() override;
    void OnClose() override {}
    const char* TypeName() const override { return "SetWindow"; }
    Role role() const override { return Role::Player; }

  private:
    void ShowSwitches();
    void ShowNotation();
    void FlipSwitch(const eng::Handle<eng::GameObject>& openLook,
                    const eng::Handle<eng::GameObject>& closeLook, bool (*saved)(),
                    bool (*running)(), void (*change)(), void (*store)(bool));
    void RefreshHeadIcon();
    void MarkHead(int index);
    // Wires `obj` to `action` on this window, ignored while it closes.
    void Wire(eng::GameObject* obj, void (SetWindow::*action)());
    bool m_headWired = false;
};
