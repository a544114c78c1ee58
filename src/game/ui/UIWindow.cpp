/*
 * Gives windows their timed and immediate closing. CloseAnim waits and then calls closewindow,
 * which closes open children first and the window last, through its type.
 */
#include "game/ui/UIWindow.h"

#include "engine/scene/GameObject.h"
#include "game/core/InvokeFunc.h"
#include "game/ui/UIRoot.h"

UIWindow* UIWindowRef::get() const {
    UIWindow* w = window.Get();
    return w && !w->closed() ? w : nullptr;
}

void UIWindow::EnterAnim(UITools::Callback callback, float animTime) {
    if (!callback) return;
    InvokeFunc::AddInvokeFunc(animTime, std::move(callback));
}

void UIWindow::CloseAnim(UITools::Callback callback, float animTime) {
    closing = true;
    // Tied to this opening: if the window is closed and shown again before the time is up, this
    // call does not close it. `callback` runs either way.
    WindowOpening<UIWindow> self(this);
    InvokeFunc::AddInvokeFunc(animTime, [self, callback = std::move(callback)] {
        if (UIWindow* w = self.Get()) w->closewindow();
        if (callback) callback();
    });
    gameObject().BroadcastMessage("OnCloseAnim");
}

void UIWindow::closewindow() {
    // Copied: closing a child cannot change this list, but keep the walk independent.
    auto children = childList;
    for (const UIWindowRef& ref : children)
        if (UIWindow* child = ref.get()) child->closewindow();
    childList.clear();
    CloseThroughType();
}

void UIWindow::BackOrClose() {
    if (isChild) {
        closewindow();
    } else if (UIRoot* r = UIRoot::root()) {
        // Closes nothing itself; showing the previous type closes this window, and with a single
        // history entry nothing happens.
        r->backToLastWindow();
    }
}

void UIWindow::AddOnCloseFunc(UITools::Callback callback) {
    closeCallbacks.push_back(std::move(callback));
}
