#pragma once
// The settings window, opened from the main screen and the shop: the sound-effects and
// music switches (they act at once and are saved), the player's name with its rename
// panel, the portrait with its panel of choices (a pick is saved at once, whichever
// button closes the panel), and the comfort settings: the language (each one named in its
// own tongue, applied at once), the text size, the number notation with the letters' order,
// reduced motion and colour-blind marks. Lives from its Show to its close.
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
    // The choice buttons: the chosen one green with white text, the others pale.
    static constexpr const char* kChosenArt = "art/ui/dialog_button_green";
    static constexpr const char* kChoiceArt = "art/ui/dialog_button_choice";

    // A language as the chooser lists it: its code and its name in that language.
    struct LanguageName {
        const char* code;
        const char* name;
    };
    static constexpr LanguageName kLanguages[] = {
        {"en", "English"},  {"cn", "简体中文"}, {"es", "Español"},
        {"fr", "Français"}, {"de", "Deutsch"},  {"pt", "Português (Brasil)"},
        {"ru", "Русский"},  {"ja", "日本語"},   {"ko", "한국어"}};
    // The language's own name; the code itself for one not listed.
    static std::string OwnName(const std::string& code);

    eng::Handle<eng::GameObject> SoundOpen, SoundClose, MusicOpen, MusicClose, btnClose;
    eng::Handle<eng::Text> Name_Text;
    eng::Handle<eng::GameObject> Rename, RenamePanel;
    eng::Handle<eng::InputField> InputFile_Name;
    eng::Handle<eng::GameObject> CloseButton, ClalmButton;
    eng::Handle<eng::Image> headICon;
    eng::Handle<eng::GameObject> headIConBtn, setHeadPanel, headCloseBtn, headClalmBtn;
    std::vector<eng::Handle<eng::GameObject>> headList;
    // The language row and its chooser: one button per entry of kLanguages, in that order
    // (a language without a loaded text is hidden).
    eng::Handle<eng::GameObject> btnLanguage, languagePanel, languageClose;
    eng::Handle<eng::Text> labelLanguage;
    std::vector<eng::Handle<eng::GameObject>> languageList;
    // 100 %, 125 %, 150 %.
    std::vector<eng::Handle<eng::GameObject>> textScaleList;
    // Letters, scientific, engineering; the letters in order under them.
    std::vector<eng::Handle<eng::GameObject>> notationList;
    eng::Handle<eng::Text> labelLegend;
    eng::Handle<eng::GameObject> ReducedOpen, ReducedClose, ColorblindOpen, ColorblindClose;

    static SetWindow* Show();

    // The sprite path of portrait `name` ("profile_pic3").
    static std::string HeadIconSprite(const std::string& name);
    // `typed` without control characters and cut to kNameMaxLength characters; otherwise
    // exactly as typed (any letters, spaces and symbols are kept, nothing is interpreted).
    static std::string CleanName(std::string_view typed);

    // The switches: flip, show the new look, apply and save.
    void ToggleSound();
    void ToggleMusic();
    void ToggleReducedMotion();
    void ToggleColorblind();
    // The choices: save, apply and mark the chosen button.
    void ChooseNotation(int notation);  // StringTools::Notation
    void ChooseTextScale(int percent);  // 100, 125, 150
    void ChooseLanguage(const std::string& code);
    void OpenLanguagePanel();
    void CloseLanguagePanel();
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
    void ShowChoices();
    void FlipSwitch(const eng::Handle<eng::GameObject>& openLook,
                    const eng::Handle<eng::GameObject>& closeLook, bool (*saved)(),
                    bool (*running)(), void (*change)(), void (*store)(bool));
    void RefreshHeadIcon();
    void MarkHead(int index);
    // Wires `obj` to `fn` on this window, ignored while it closes.
    template <class F>
    void WireTo(eng::GameObject* obj, F fn);
    void Wire(eng::GameObject* obj, void (SetWindow::*action)());
    bool m_headWired = false;
};
