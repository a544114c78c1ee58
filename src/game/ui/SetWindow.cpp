/*
 * Fills the settings window from the saved settings and turns clicks into changes that are stored
 * and shown. OnShow draws the present state, hides the three inner panels and wires the buttons.
 * The choices and comfort switches are redrawn from the stored values after a change, while sound
 * and music set their look directly in FlipSwitch. Portrait clicks are wired when their panel
 * first opens. Click handlers hold a handle to the window and do nothing once it is closing.
 */
#include "game/ui/SetWindow.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/StringTools.h"
#include "game/state/GameData.h"
#include "game/state/PlayerName.h"
#include "game/state/PlayerSettings.h"
#include "game/state/UserData.h"
#include "game/ui/TipWindow.h"

namespace {

void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    // An empty handle is skipped, so callers need no check for an object that is not there.
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}

// A choice button's label (its "label" child).
eng::Text* LabelOf(eng::GameObject* button) {
    eng::Transform* t = button ? button->transform().Find("label") : nullptr;
    return t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
}

// Marks the chosen button green with white text, the others pale with dark text: told apart
// by lightness as well as colour.
void MarkChoice(const std::vector<eng::Handle<eng::GameObject>>& list, int chosen) {
    // The chosen index counts from 0; one outside the list, such as -1, leaves the buttons pale.
    // An empty handle is skipped but keeps its place, so later indexes still match.
    for (size_t i = 0; i < list.size(); ++i) {
        eng::GameObject* b = list[i].Get();
        if (!b) continue;
        const bool on = int(i) == chosen;
        if (auto* img = b->GetComponent<eng::Image>())
            img->sprite = on ? SetWindow::kChosenArt : SetWindow::kChoiceArt;
        if (eng::Text* t = LabelOf(b)) {
            t->color = on ? eng::Color::White() : eng::Color{0.29f, 0.17f, 0.09f, 1};
            t->bold = on;
        }
    }
}

}  // namespace

SetWindow* SetWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    SetWindow* w = root->createInstance<SetWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<SetWindow>(w);
}

std::string SetWindow::OwnName(const std::string& code) {
    for (const LanguageName& l : kLanguages)
        if (code == l.code) return l.name;
    return code;
}

std::string SetWindow::HeadIconSprite(const std::string& name) {
    return std::string(kHeadIconArt) + name;
}

std::string SetWindow::CleanName(std::string_view typed) {
    return PlayerName::Clean(typed);
}

template <class F>
void SetWindow::WireTo(eng::GameObject* obj, F fn) {
    // The click holds a handle, not a plain pointer, so one arriving after the window is gone
    // finds null, and one arriving during the closing animation is dropped too. fn is copied into
    // the handler and runs later, so it must not capture the caller's locals by reference.
    eng::Handle<SetWindow> self(this);
    UITools::setOnClick(obj, [self, fn] {
        SetWindow* w = self.Get();
        if (w && !w->closing && !w->closed()) fn(*w);
    });
}

void SetWindow::Wire(eng::GameObject* obj, void (SetWindow::*action)()) {
    WireTo(obj, [action](SetWindow& w) { (w.*action)(); });
}

void SetWindow::OnShow() {
    RefreshHeadIcon();
    if (Name_Text) Name_Text->text = GameData::GetUserName();
    ShowSwitches();
    ShowChoices();
    SetActive(RenamePanel, false);
    SetActive(setHeadPanel, false);
    SetActive(languagePanel, false);
    if (InputFile_Name) InputFile_Name->characterLimit = kNameMaxLength;

    // Both looks of a switch get the same handler: only one of the two is shown at a time, and a
    // click flips the current state.
    Wire(SoundOpen.Get(), &SetWindow::ToggleSound);
    Wire(SoundClose.Get(), &SetWindow::ToggleSound);
    Wire(MusicOpen.Get(), &SetWindow::ToggleMusic);
    Wire(MusicClose.Get(), &SetWindow::ToggleMusic);
    Wire(ReducedOpen.Get(), &SetWindow::ToggleReducedMotion);
    Wire(ReducedClose.Get(), &SetWindow::ToggleReducedMotion);
    Wire(ColorblindOpen.Get(), &SetWindow::ToggleColorblind);
    Wire(ColorblindClose.Get(), &SetWindow::ToggleColorblind);
    // The button's position is itself the notation value that gets saved, so the order of the list
    // matters.
    for (size_t i = 0; i < notationList.size(); ++i)
        WireTo(notationList[i].Get(), [i](SetWindow& w) { w.ChooseNotation(int(i)); });
    // Bounded by the list and the table, so surplus buttons in the list cannot read past
    // kTextScales.
    for (size_t i = 0; i < textScaleList.size() && i < std::size(PlayerSettings::kTextScales); ++i)
        WireTo(textScaleList[i].Get(),
               [i](SetWindow& w) { w.ChooseTextScale(PlayerSettings::kTextScales[i]); });
    for (size_t i = 0; i < languageList.size() && i < std::size(kLanguages); ++i) {
        const std::string code = kLanguages[i].code;
        // A hidden language button is still labelled and wired; ChooseLanguage checks HasLanguage
        // again before switching.
        SetActive(languageList[i], GameLocalizationWrap::HasLanguage(code));
        if (eng::Text* t = LabelOf(languageList[i].Get())) t->text = kLanguages[i].name;
        WireTo(languageList[i].Get(), [code](SetWindow& w) { w.ChooseLanguage(code); });
    }
    Wire(btnLanguage.Get(), &SetWindow::OpenLanguagePanel);
    Wire(languageClose.Get(), &SetWindow::CloseLanguagePanel);
    Wire(btnClose.Get(), &SetWindow::CloseAnimDefault);
    Wire(Rename.Get(), &SetWindow::OpenRename);
    Wire(CloseButton.Get(), &SetWindow::CloseRename);
    Wire(ClalmButton.Get(), &SetWindow::ClaimName);
    Wire(headIConBtn.Get(), &SetWindow::OpenHeadPanel);
    Wire(headCloseBtn.Get(), &SetWindow::CloseHeadPanel);
    Wire(headClalmBtn.Get(), &SetWindow::CloseHeadPanel);
}

void SetWindow::ShowSwitches() {
    const bool se = UserData::getUserSESwitch();
    const bool bgm = UserData::getUserBGMSwitch();
    const bool reduced = PlayerSettings::getReducedMotion();
    const bool marks = PlayerSettings::getColorblind();
    SetActive(SoundOpen, se);
    SetActive(SoundClose, !se);
    SetActive(MusicOpen, bgm);
    SetActive(MusicClose, !bgm);
    SetActive(ReducedOpen, reduced);
    SetActive(ReducedClose, !reduced);
    SetActive(ColorblindOpen, marks);
    SetActive(ColorblindClose, !marks);
}

void SetWindow::ShowChoices() {
    MarkChoice(notationList, UserData::getUserNumberNotation());
    // A stored size that matches no entry falls back to the first button.
    int scale = 0;
    for (size_t i = 0; i < std::size(PlayerSettings::kTextScales); ++i)
        if (PlayerSettings::kTextScales[i] == PlayerSettings::getTextScale()) scale = int(i);
    MarkChoice(textScaleList, scale);
    const std::string lang = GameLocalizationWrap::CurrentLanguage();
    // Unlike the text size, an unlisted language marks no button, since -1 matches no index.
    int chosen = -1;
    for (size_t i = 0; i < std::size(kLanguages); ++i)
        if (lang == kLanguages[i].code) chosen = int(i);
    MarkChoice(languageList, chosen);
    if (eng::Text* t = labelLanguage.Get()) t->text = OwnName(lang);
    if (eng::Text* t = labelLegend.Get())
        t->text = GameLocalizationWrap::Get("SetLetterOrder") + " " + StringTools::LetterLegend();
}

void SetWindow::ChooseNotation(int notation) {
    UserData::setUserNumberNotation(notation);
    ShowChoices();
}

void SetWindow::ChooseTextScale(int percent) {
    PlayerSettings::setTextScale(percent);
    ShowChoices();
}

void SetWindow::ChooseLanguage(const std::string& code) {
    // Picking the language already in use, or one without a loaded text, skips the switch; the
    // panel closes in either case.
    if (GameLocalizationWrap::HasLanguage(code) && code != GameLocalizationWrap::CurrentLanguage())
        GameLocalizationWrap::SelectLanguage(code);
    ShowChoices();
    SetActive(languagePanel, false);
}

void SetWindow::OpenLanguagePanel() {
    ShowChoices();
    SetActive(languagePanel, true);
}

void SetWindow::CloseLanguagePanel() {
    SetActive(languagePanel, false);
}

void SetWindow::ToggleReducedMotion() {
    PlayerSettings::setReducedMotion(!PlayerSettings::getReducedMotion());
    ShowSwitches();
}

void SetWindow::ToggleColorblind() {
    PlayerSettings::setColorblind(!PlayerSettings::getColorblind());
    ShowSwitches();
}

void SetWindow::ToggleSound() {
    FlipSwitch(SoundOpen, SoundClose, UserData::getUserSESwitch, SoundManager::seOpen,
               SoundManager::ChangeSESwitch, UserData::updateUserSESwitch);
}

void SetWindow::ToggleMusic() {
    FlipSwitch(MusicOpen, MusicClose, UserData::getUserBGMSwitch, SoundManager::bgmOpen,
               SoundManager::ChangeBGMSwitch, UserData::updateUserBGMSwitch);
}

// Shared by sound and music: saved and store work on the saved switch, running and change on the
// sound service's copy. With both on, the new value is false, running() differs from it and
// change() flips the service. With the saved switch on but the service off, the new value is again
// false, running() already equals it, and store(false) writes the saved switch alone.
void SetWindow::FlipSwitch(const eng::Handle<eng::GameObject>& openLook,
                           const eng::Handle<eng::GameObject>& closeLook, bool (*saved)(),
                           bool (*running)(), void (*change)(), void (*store)(bool)) {
    const bool on = !saved();
    SetActive(openLook, on);
    SetActive(closeLook, !on);
    // The sound service flips its own copy and saves it; it only disagrees with the saved
    // switch when it never started (then the saved switch is all there is to change).
    if (running() != on)
        change();
    else
        store(on);
}

void SetWindow::OpenRename() {
    SetActive(RenamePanel, true);
    // Starts from the present name, replacing whatever an abandoned edit left in the field.
    if (InputFile_Name) InputFile_Name->SetTextWithoutNotify(GameData::GetUserName());
}

void SetWindow::CloseRename() {
    SetActive(RenamePanel, false);
}

// The length is tested on the cleaned name, so characters that cleaning removes do not count
// toward the minimum. A refused name stores nothing, yet the field is emptied and the panel closed
// just as after a success.
void SetWindow::ClaimName() {
    const std::string name = CleanName(InputFile_Name ? InputFile_Name->text() : std::string());
    if (!PlayerName::LongEnough(name)) {
        TipWindow::Show(kNameTooShort);
    } else {
        if (Name_Text) Name_Text->text = name;
        GameData::SetUserName(name);
    }
    if (InputFile_Name) InputFile_Name->SetText("");
    SetActive(RenamePanel, false);
}

void SetWindow::OpenHeadPanel() {
    const std::string saved = UserData::getUserHeadIcon();
    // Portraits are numbered from 1: headList[0] is profile_pic1, headList[2] is profile_pic3.
    // This stays 0 when the saved name matches none of them, and MarkHead(0) then marks no choice.
    int marked = 0;
    for (size_t i = 0; i < headList.size(); ++i) {
        eng::GameObject* choice = headList[i].Get();
        if (!choice) continue;
        const std::string name = kHeadIconPrefix + std::to_string(i + 1);
        if (auto* img = choice->GetComponent<eng::Image>()) img->sprite = HeadIconSprite(name);
        // Pictures and marks are renewed at each opening, but the click handlers are set only
        // during the first.
        if (!m_headWired) {
            eng::Handle<SetWindow> self(this);
            const int index = int(i + 1);
            UITools::setOnClick(choice, [self, index] {
                SetWindow* w = self.Get();
                if (w && !w->closing && !w->closed()) w->PickHead(index);
            });
        }
        if (name == saved) marked = int(i + 1);
    }
    MarkHead(marked);
    m_headWired = true;
    SetActive(setHeadPanel, true);
}

void SetWindow::MarkHead(int index) {
    for (size_t i = 0; i < headList.size(); ++i) {
        eng::GameObject* choice = headList[i].Get();
        if (!choice) continue;
        const bool on = int(i + 1) == index;
        if (eng::Transform* t = choice->transform().Find("pitchON")) t->gameObject().SetActive(on);
        if (eng::Transform* t = choice->transform().Find("pitchOFF"))
            t->gameObject().SetActive(!on);
    }
}

// Saves at once but leaves the window's main portrait alone; CloseHeadPanel redraws that from the
// saved value. With 4 choices, 0 and 5 are refused before anything is marked or stored.
void SetWindow::PickHead(int index) {
    if (index < 1 || index > int(headList.size())) return;
    MarkHead(index);
    UserData::setUserHeadIcon(kHeadIconPrefix + std::to_string(index));
}

void SetWindow::CloseHeadPanel() {
    RefreshHeadIcon();
    SetActive(setHeadPanel, false);
}

void SetWindow::RefreshHeadIcon() {
    if (headICon) headICon->sprite = HeadIconSprite(UserData::getUserHeadIcon());
}
