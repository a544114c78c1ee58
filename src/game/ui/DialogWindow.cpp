/*
 * Shows a message and runs one of two stored actions once the box has closed. Show stores the text
 * and actions before the window is shown, because OnShow reads them to lay out and wire the
 * buttons. Both buttons end in CloseThen, while the back key only closes.
 */
#include "game/ui/DialogWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/BackKeyManager.h"

DialogWindow* DialogWindow::Show(const std::string& msg, UITools::Callback okFunc,
                                 UITools::Callback cancelFunc) {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    DialogWindow* w = root->createInstance<DialogWindow>(kName);
    w->msg = msg;
    w->okFunc = std::move(okFunc);
    w->cancelFunc = std::move(cancelFunc);
    SetInstance(w);
    return root->showChildWindow<DialogWindow>(w);
}

void DialogWindow::OnShow() {
    if (labelMsg) labelMsg->text = msg;
    eng::Handle<DialogWindow> self(this);
    if (eng::Button* ok = btnOk.Get()) {
        UITools::setOnClick(ok, [self] {
            if (self) self->callOk();
        });
        // With no cancel action the other button is hidden below, so OK moves to x = 0.
        if (!cancelFunc) UITools::setLocalPositionX(&ok->gameObject(), 0);
    }
    if (eng::Button* cancel = btnCancel.Get()) {
        if (cancelFunc) {
            UITools::setOnClick(cancel, [self] {
                if (self) self->callCancel();
            });
        } else {
            cancel->gameObject().SetActive(false);
        }
    }
    BackKeyManager::registerBackEvent([self] {
        DialogWindow* w = self.Get();
        if (w && !w->closed() && !w->closing) w->CloseAnimDefault();
    });
    m_backRegistered = true;
}

void DialogWindow::OnClose() {
    // The call names no handler, so the flag limits it to one unregister for each registration.
    if (m_backRegistered) BackKeyManager::unregisterBackEvent();
    m_backRegistered = false;
}

void DialogWindow::callOk() {
    CloseThen(okFunc);
}

void DialogWindow::callCancel() {
    CloseThen(cancelFunc);
}

void DialogWindow::CloseThen(const UITools::Callback& action) {
    // A second click while the box is closing is dropped, so an action runs at most once.
    if (closed() || closing) return;
    const UITools::Callback run = action;
    closewindow();
    if (run) run();
}
