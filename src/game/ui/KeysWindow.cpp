/*
 * Opens and closes the overlay of keys, with one shared close callback behind the button, the
 * dimmed mask and the back key.
 */
#include "game/ui/KeysWindow.h"

#include "game/core/BackKeyManager.h"

KeysWindow* KeysWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    KeysWindow* w = root->createInstance<KeysWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<KeysWindow>(w);
}

void KeysWindow::Toggle() {
    KeysWindow* w = Instance();
    if (w && !w->closed()) {
        // While the close animation runs, a further toggle neither restarts it nor opens a second
        // overlay.
        if (!w->closing) w->CloseAnimDefault();
        return;
    }
    Show();
}

void KeysWindow::OnShow() {
    eng::Handle<KeysWindow> self(this);
    auto close = [self] {
        KeysWindow* w = self.Get();
        if (w && !w->closed() && !w->closing) w->CloseAnimDefault();
    };
    UITools::setOnClick(btnClose.Get(), close);
    UITools::setOnClick(mask.Get(), close);
    BackKeyManager::registerBackEvent(close);
    m_backRegistered = true;
}

void KeysWindow::OnClose() {
    // Unregistering names no callback, so the flag ties it to this window's own registration and a
    // repeated close removes nothing more.
    if (m_backRegistered) BackKeyManager::unregisterBackEvent();
    m_backRegistered = false;
}
