/*
 * Keeps a gem offer coming round: a timer asks for a place among the pop-ups, the window opens in
 * its turn, and closing it starts the timer again. When the moment is wrong, the timer restarts
 * without a window. A watched video hands a random amount to the claim window, which does the
 * paying, and closes the offer.
 */
#include "game/progression/AdTipWindow.h"

#include "engine/scene/Engine.h"
#include "game/core/InvokeFunc.h"
#include "game/platform/ADWrap.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/OfflineWindow.h"

namespace {
void ShowLater() {
    InvokeFunc::AddInvokeFunc(AdTipWindow::kPeriod, [] { AdTipWindow::Request(); });
}
}  // namespace

void AdTipWindow::Request() {
    UIRoot* root = UIRoot::root();
    if (!root) return;
    UIRoot::PopupRequest r;
    r.name = kName;
    r.order = UIRoot::PopupOrder::Offers;
    r.open = [] { Show(); };
    r.once = true;
    root->ShowPopup(std::move(r));
}

void AdTipWindow::Show() {
    // No new timer is needed here, since the open window starts one when it closes.
    if (Instance()) return;
    // In the background the offline window has not opened yet: it opens on the return.
    if (OfflineWindow::Instance() || eng::Engine::Current().paused()) {
        ShowLater();
        return;
    }
    UIRoot* root = UIRoot::root();
    if (!root) return;
    AdTipWindow* w = root->createInstance<AdTipWindow>(kName);
    SetInstance(w);
    root->showChildWindow<AdTipWindow>(w);
}

void AdTipWindow::OnCreate() {
    eng::Handle<AdTipWindow> self(this);
    UITools::setOnClick(btnAd.Get(), [self] {
        if (AdTipWindow* w = self.Get()) w->callAd();
    });
    UITools::setOnClick(btnClose.Get(), [self] {
        if (AdTipWindow* w = self.Get()) w->callClose();
    });
}

void AdTipWindow::OnShow() {
    enable = false;
    WindowOpening<AdTipWindow> self(this);
    Invoke(
        [self] {
            if (AdTipWindow* w = self.Get()) w->enable = true;
        },
        kEnableDelay);
}

void AdTipWindow::callClose() {
    if (!enable || closing || closed()) return;
    Close();
}

void AdTipWindow::callAd() {
    if (!enable || closing || closed()) return;
    // The callback holds this opening, not a bare pointer, because the video can end after the
    // window has gone.
    WindowOpening<AdTipWindow> self(this);
    ADWrap::ShowVideo(
        [self] {
            // Paid once: the offer goes with the first reward, a late one finds it gone.
            AdTipWindow* w = self.Get();
            if (!w || w->closing || w->closed()) return;
            // With the present limits this is Range(4, 7); the added one lets 6 itself be drawn.
            const int gems = eng::Engine::Current().random().Range(kMinGems, kMaxGems + 1);
            // The 2 brings no second video: the claim window offers one for coins only.
            ClaimWindow::Show(RewardType::Gem, BigInteger(gems), "", 2);
            AdTipWindow::Close();
        },
        "adTip");
}

void AdTipWindow::OnClose() {
    if (Instance() == this) SetInstance(nullptr);
    ShowLater();
}
