/*
 * Keeps a bar and a countdown in step with the frenzy time held by DefenderManager, and adds to
 * that time after a video or for gems. Opening the window and each purchase copy the manager's
 * time to the slider, then start SetFrenzySlider unless isInvoke says a chain of ticks is already
 * running. The chain schedules its own next tick until the slider is used up, and StopTicking ends
 * it early on close.
 */
#include "game/progression/FrenzyWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/DefenderManager.h"
#include "game/core/TimeUtil.h"
#include "game/platform/ADWrap.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/ui/TitleButtonPanel.h"

namespace {
// Without a manager, or with a negative time, the answer is 0, so callers can add to it directly.
float FrenzyLeft() {
    DefenderManager* mgr = DefenderManager::Instance();
    return mgr ? std::max(0.f, mgr->FrenzyTime()) : 0.f;
}
}  // namespace

FrenzyWindow* FrenzyWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    FrenzyWindow* w = root->createInstance<FrenzyWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<FrenzyWindow>(w);
}

void FrenzyWindow::OnCreate() {
    eng::Handle<FrenzyWindow> self(this);
    auto wire = [&](eng::GameObject* button, void (FrenzyWindow::*op)()) {
        UITools::setOnClick(button, [self, op] {
            if (FrenzyWindow* w = self.Get(); w && !w->closing && !w->closed()) (w->*op)();
        });
    };
    UITools::setOnClick(btnAdvertisingFrenzy.Get(), [self] {
        FrenzyWindow* w = self.Get();
        if (!w || w->closing || w->closed()) return;
        // The window object is kept after closing, so the callback holds this opening and not just
        // the object.
        WindowOpening<FrenzyWindow> opening(w);
        ADWrap::ShowVideo(
            [opening] {
                // The time is added even if the window closed while the video played.
                if (FrenzyWindow* open = opening.Get())
                    open->OnFrenzy();
                else if (DefenderManager* mgr = DefenderManager::Instance())
                    mgr->SetFrenzyTime(FrenzyLeft() + GameConstance::frenzyAddTime);
            },
            "frenzyTime");
    });
    wire(btnDiamnodFrenzy.Get(), &FrenzyWindow::BuyForGems);
    wire(btnClose.Get(), &FrenzyWindow::CloseAnimDefault);
}

void FrenzyWindow::OnShow() {
    if (TitleButtonPanel* bar = TitleButtonPanel::Instance()) bar->SetCli();
    if (eng::Text* t = Btntext.Get()) t->text = std::to_string(GameConstance::FrenzyDim);
    // Both offers say the time they buy, from the same constant the purchase adds.
    const std::string bought = fmt::format("+{}s", int(GameConstance::frenzyAddTime));
    for (const char* path :
         {"panel/btnDiamnodFrenzy/labelTime", "panel/btnAdvertisingFrenzy/label"})
        if (eng::Transform* l = transform().Find(path))
            if (auto* t = l->gameObject().GetComponent<eng::Text>()) t->text = bought;
    // The slider must be set before the tick starts: SetFrenzySlider decides from the slider's
    // value, not the manager's time, whether to go on.
    if (eng::Slider* s = frenzySlider.Get()) s->SetValueWithoutNotify(FrenzyLeft());
    if (!isInvoke) SetFrenzySlider();
}

// One tick: the text comes from the manager, while the slider is lowered by 1 on its own. From a
// slider at 3, the calls leave 2, 1 and 0, and the fourth finds 0 and stops the chain.
void FrenzyWindow::SetFrenzySlider() {
    // The invoke that led here has already fired, so its id is dropped before StopTicking could
    // cancel it.
    m_tick = -1;
    if (eng::Text* t = text.Get())
        t->text = TimeUtil::FormatRemainTimeSimple(FrenzyLeft(), true, false);
    eng::Slider* s = frenzySlider.Get();
    if (s && s->value() > 0) {
        s->SetValueWithoutNotify(s->value() - 1);
        isInvoke = true;
        WindowOpening<FrenzyWindow> self(this);
        m_tick = Invoke(
            [self] {
                if (FrenzyWindow* w = self.Get()) w->SetFrenzySlider();
            },
            kTick);
    } else {
        StopTicking();
    }
}

void FrenzyWindow::OnFrenzy() {
    DefenderManager* mgr = DefenderManager::Instance();
    if (!mgr) return;
    mgr->SetFrenzyTime(FrenzyLeft() + GameConstance::frenzyAddTime);
    // Read back from the manager, so the bar shows the time it really holds after the addition.
    if (eng::Slider* s = frenzySlider.Get()) s->SetValueWithoutNotify(FrenzyLeft());
    // A running chain goes on from the new slider value; a second chain would lower the bar twice
    // a second.
    if (!isInvoke) SetFrenzySlider();
}

void FrenzyWindow::BuyForGems() {
    // A balance equal to the price is enough; below it nothing is bought or logged.
    if (UserData::getUserGem() < GameConstance::FrenzyDim) return;
    // The frenzy time and its price are saved as one step.
    GameData::SaveAsOneStep([this] {
        OnFrenzy();
        UserData::changeUserGem(-GameConstance::FrenzyDim);
    });
    SDKUtilsWrap::SdkLogEvent("FrenzyDiamond");
}

void FrenzyWindow::StopTicking() {
    if (m_tick >= 0) CancelInvoke(m_tick);
    m_tick = -1;
    isInvoke = false;
}

// Because the window is kept, an isInvoke left true would stop the next OnShow from starting the
// countdown.
void FrenzyWindow::OnClose() {
    StopTicking();
    if (Instance() == this) SetInstance(nullptr);
}
