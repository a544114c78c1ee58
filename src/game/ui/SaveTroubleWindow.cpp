/*
 * Turns the save store's health into messages for the player. Watch() compares the store's failing
 * flag with the one remembered in the run's context and acts only on a change, so a lasting fault
 * is told once. The first failure goes through Show(), whose window gets its text and its two ways
 * of closing in OnShow; OnClose takes the back-key handler and the instance back.
 */
#include "game/ui/SaveTroubleWindow.h"

#include "engine/core/Context.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/BackKeyManager.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/StringTools.h"
#include "game/ui/TipWindow.h"

namespace {
struct WatchState {
    bool told = false;     // the message was shown this run
    bool failing = false;  // as last seen
};
}  // namespace

// The message is set before the window is shown because OnShow copies it into the label. Without a
// UI root the result is null, which Watch relies on to try again.
SaveTroubleWindow* SaveTroubleWindow::Show(const std::string& msg) {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    SaveTroubleWindow* w = root->createInstance<SaveTroubleWindow>(kName);
    w->msg = msg;
    SetInstance(w);
    // Static: it outlives a change of the main window, and waits behind nothing.
    return root->showStaticWindow<SaveTroubleWindow>(w);
}

// A fault other than NoSpace and ReadOnly reads as an I/O error. The reason is translated on its
// own, then put into the translated SaveFailed sentence.
std::string SaveTroubleWindow::Message(eng::WriteFault fault) {
    const char* why = fault == eng::WriteFault::NoSpace    ? "SaveFailedNoSpace"
                      : fault == eng::WriteFault::ReadOnly ? "SaveFailedReadOnly"
                                                           : "SaveFailedIoError";
    return StringTools::Format(GameLocalizationWrap::Get("SaveFailed"),
                               {GameLocalizationWrap::Get(why)});
}

void SaveTroubleWindow::Watch() {
    auto& s = eng::Context::Current().Get<WatchState>();
    const eng::IPrefStore::Health& h = eng::PrefStore::Current().health();
    if (h.failing == s.failing) return;
    if (h.failing) {
        const std::string text = Message(h.last ? h.last->fault : eng::WriteFault::IoError);
        if (s.told) {
            TipWindow::Show(text);
        } else {
            // Before the interface exists it is shown as soon as it does.
            if (!Show(text)) return;
            // Reached only once the window was shown: after the early return both flags stay
            // unset, so the next call sees the change again.
            s.told = true;
        }
        s.failing = true;
        return;
    }
    s.failing = false;
    if (SaveTroubleWindow* w = Instance(); w && !w->closing && !w->closed()) w->CloseAnimDefault();
    TipWindow::Show(GameLocalizationWrap::Get("SaveWorksAgain"));
}

void SaveTroubleWindow::OnShow() {
    if (eng::Text* t = labelMsg.Get()) t->text = msg;
    eng::Handle<SaveTroubleWindow> self(this);
    if (eng::Button* ok = btnOk.Get())
        UITools::setOnClick(ok, [self] {
            if (SaveTroubleWindow* w = self.Get(); w && !w->closing && !w->closed())
                w->CloseAnimDefault();
        });
    BackKeyManager::registerBackEvent([self] {
        if (SaveTroubleWindow* w = self.Get(); w && !w->closing && !w->closed())
            w->CloseAnimDefault();
    });
    m_backRegistered = true;
}

void SaveTroubleWindow::LateUpdate(float) {
    eng::Transform& t = transform();
    eng::Transform* parent = t.parent();
    // Runs only when another sibling is last, so an undisturbed hierarchy is not reordered every
    // frame.
    if (parent && parent->childCount() > 0 && parent->GetChild(parent->childCount() - 1) != &t)
        t.SetAsLastSibling();
}

void SaveTroubleWindow::OnClose() {
    if (m_backRegistered) BackKeyManager::unregisterBackEvent();
    m_backRegistered = false;
    // A newer window may already be the instance and must stay so.
    if (Instance() == this) SetInstance(nullptr);
}
