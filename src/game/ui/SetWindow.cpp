/*
 * Loads the saved settings into the widgets when the window shows, then turns button presses into
 * changes of those settings. OnShow fills the labels and hides both panels before wiring the
 * buttons, and a press passes a guard that drops it once the window is closing. Sound and music
 * share one flip routine. The rename panel works on a copy of the name that is stored only on
 * claim, while a portrait pick is stored at once and the window's own portrait follows when the
 * panel closes.
 */
#include "game/ui/SetWindow.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/state/GameData.h"
#include "game/state/PlayerName.h"
#include "game/state/UserData.h"
#include "game/ui/TipWindow.h"

namespace {

// A handle that is unset or whose object is gone is skipped, so callers need not test their
// template fields first.
void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}

}  // namespace

// Registers the new window as the instance before showing it; returns null when there is no UI
// root.
SetWindow* SetWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    SetWindow* w = root->createInstance<SetWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<SetWindow>(w);
}

std::string SetWindow::HeadIconSprite(const std::string& name) {
    return std::string(kHeadIconArt) + name;
}

std::string SetWindow::CleanName(std::string_view typed) {
    return PlayerName::Clean(typed);
}

// The click handler holds a handle rather than `this`, because the button's callback can be called
// after the window object is gone.
void SetWindow::Wire(eng::GameObject* obj, void (SetWindow::*action)()) {
    eng::Handle<SetWindow> self(this);
    UITools::setOnClick(obj, [self, action] {
        SetWindow* w = self.Get();
        if (w && !w->closing && !w->closed()) (w->*action)();
    });
}

void SetWindow::OnShow() {
    RefreshHeadIcon();
    if (Name_Text) Name_Text->text = GameData::GetUserName();
    ShowSwitches();
    ShowNotation();
    SetActive(RenamePanel, false);
    SetActive(setHeadPanel, false);
    if (InputFile_Name) InputFile_Name->characterLimit = kNameMaxLength;

    // Both looks of a switch run the same toggle: only the one matching the current state is
    // active, so a press on either means "flip".
    Wire(SoundOpen.Get(), &SetWindow::ToggleSound);
    Wire(SoundClose.Get(), &SetWindow::ToggleSound);
    Wire(MusicOpen.Get(), &SetWindow::ToggleMusic);
    Wire(MusicClose.Get(), &SetWindow::ToggleMusic);
    Wire(btnNotation.Get(), &SetWindow::ToggleNotation);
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
    SetActive(SoundOpen, se);
    SetActive(SoundClose, !se);
    SetActive(MusicOpen, bgm);
    SetActive(MusicClose, !bgm);
}

void SetWindow::ShowNotation() {
    // A saved value of 1 names the scientific notation; any other value names letters.
    if (eng::Text* t = labelNotation.Get())
        t->text = GameLocalizationWrap::Get(UserData::getUserNumberNotation() == 1
                                                ? "SetNotationScientific"
                                                : "SetNotationLetters");
}

void SetWindow::ToggleNotation() {
    // Swaps 0 and 1 (1 - 0 = 1, 1 - 1 = 0), which relies on the stored value being one of those
    // two.
    UserData::setUserNumberNotation(1 - UserData::getUserNumberNotation());
    ShowNotation();
}

void SetWindow::ToggleSound() {
    FlipSwitch(SoundOpen, SoundClose, UserData::getUserSESwitch, SoundManager::seOpen,
               SoundManager::ChangeSESwitch, UserData::updateUserSESwitch);
}

void SetWindow::ToggleMusic() {
    FlipSwitch(MusicOpen, MusicClose, UserData::getUserBGMSwitch, SoundManager::bgmOpen,
               SoundManager::ChangeBGMSwitch, UserData::updateUserBGMSwitch);
}

void SetWindow::FlipSwitch(const eng::Handle<eng::GameObject>& openLook,
                           const eng::Handle<eng::GameObject>& closeLook, bool (*saved)(),
                           bool (*running)(), void (*change)(), void (*store)(bool)) {
    // The target comes from the saved switch and is read before anything changes it. Saved on and
    // running on: the target is off, the two differ, so change() flips and saves. Saved on but
    // running off: the target already equals the running state, and change() would turn the sound
    // on, so only the saved value is written.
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
    // Starts from the current name on each opening, without raising the field's change
    // notification.
    if (InputFile_Name) InputFile_Name->SetTextWithoutNotify(GameData::GetUserName());
}

void SetWindow::CloseRename() {
    SetActive(RenamePanel, false);
}

// The length is tested after cleaning, so removed control characters do not count towards the
// minimum. A missing input field is read as an empty name. On refusal the stored name and the
// label stay as they were.
void SetWindow::ClaimName() {
    const std::string name = CleanName(InputFile_Name ? InputFile_Name->text() : std::string());
    if (!PlayerName::LongEnough(name)) {
        TipWindow::Show(kNameTooShort);
    } else {
        if (Name_Text) Name_Text->text = name;
        GameData::SetUserName(name);
    }
    // Runs for both outcomes; a refused text is not kept, and the next OpenRename fills in the
    // stored name again.
    if (InputFile_Name) InputFile_Name->SetText("");
    SetActive(RenamePanel, false);
}

void SetWindow::OpenHeadPanel() {
    const std::string saved = UserData::getUserHeadIcon();
    // Choices count from 1, so 0 matches none: a saved portrait that is not in the list leaves all
    // choices unmarked.
    int marked = 0;
    for (size_t i = 0; i < headList.size(); ++i) {
        eng::GameObject* choice = headList[i].Get();
        if (!choice) continue;
        // List position 2 gives "profile_pic3"; PickHead builds the saved name the same way, which
        // lets the two be compared.
        const std::string name = kHeadIconPrefix + std::to_string(i + 1);
        if (auto* img = choice->GetComponent<eng::Image>()) img->sprite = HeadIconSprite(name);
        // Handlers are attached on the first opening only; sprites and marks are redone each time.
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
    // Set after the loop, so that the first pass wires the whole list and not just its first
    // choice.
    m_headWired = true;
    SetActive(setHeadPanel, true);
}

// Exactly one index can match, so marking a choice also unmarks the previous one. Choices without
// the "pitchON" or "pitchOFF" child are left as they are.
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

void SetWindow::PickHead(int index) {
    // Keeps a portrait name with no matching choice from being saved.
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
