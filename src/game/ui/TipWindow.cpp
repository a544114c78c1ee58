/*
 * Plays a queue of messages through one window by chaining animations. Show queues a text and
 * opens the window if needed; ShowNext animates the front entry, and the end of that movement
 * removes it and calls ShowNext again. An entry stays queued while it is on screen, so repeating
 * the visible text is also dropped if nothing newer waits.
 */
#include "game/ui/TipWindow.h"

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

struct TipState {
    std::vector<std::string> msgs;
};

// Fades `g` in, holds and fades it out again.
eng::Sequence FadeInOut(eng::Graphic* g) {
    // The tweens reach the graphic through a handle, so a step that runs after it is gone does
    // nothing.
    eng::Handle<eng::Graphic> h(g);
    auto get = [h] { return h ? h->alpha() : 0.f; };
    auto set = [h](float a) {
        if (h) h->SetAlpha(a);
    };
    eng::Sequence s = eng::Tweens::MakeSequence();
    s.Append(eng::Tweens::To(get, set, 1.f, TipWindow::kFadeTime))
        .AppendInterval(TipWindow::kStayTime)
        .Append(eng::Tweens::To(get, set, 0.f, TipWindow::kFadeTime))
        .SetTarget(&g->gameObject());
    return s;
}

}  // namespace

std::vector<std::string>& TipWindow::msgs() {
    return eng::Context::Current().Get<TipState>().msgs;
}

void TipWindow::Show(const std::string& msg) {
    auto& queue = msgs();
    if (queue.empty() || queue.back() != msg) queue.push_back(msg);
    if (Instance()) return;
    UIRoot* root = UIRoot::root();
    // Without a UI root the message stays queued until a later call can open the window.
    if (!root) return;
    TipWindow* w = root->createInstance<TipWindow>(kName);
    SetInstance(w);
    root->showChildWindow<TipWindow>(w);
}

void TipWindow::OnShow() {
    ShowNext();
}

void TipWindow::OnClose() {
    // Tweens are killed by target: the movement belongs to the window's object, the fades to the
    // panel's and label's objects.
    eng::Tweens::KillTweensOf(&gameObject());
    if (sp) eng::Tweens::KillTweensOf(&sp->gameObject());
    if (labelMsg) eng::Tweens::KillTweensOf(&labelMsg->gameObject());
}

void TipWindow::ShowNext() {
    auto& queue = msgs();
    eng::Image* panel = sp.Get();
    eng::Text* label = labelMsg.Get();
    if (queue.empty() || !panel || !label) {
        // The queue is shown out: nothing is left on screen to animate away.
        closewindow();
        return;
    }
    label->text = queue.front();
    eng::Transform& t = panel->gameObject().transform();
    // The panel starts at -50, rises to 0 while fading in, and leaves towards +50. The movement
    // uses the same times as the fades, so both end together.
    UITools::setLocalPositionY(&t, -kRise);
    panel->SetAlpha(0);
    label->SetAlpha(0);
    FadeInOut(panel);
    FadeInOut(label);

    eng::Handle<TipWindow> self(this);
    eng::Sequence move = eng::Tweens::MakeSequence();
    move.Append(eng::TransformTweens::MoveLocalY(t, 0, kFadeTime))
        .AppendInterval(kStayTime)
        .Append(eng::TransformTweens::MoveLocalY(t, kRise, kFadeTime))
        .SetTarget(&gameObject())
        .OnComplete([self] {
            TipWindow* w = self.Get();
            // Tested before the queue is touched, so a closed window removes no message.
            if (!w || w->closed()) return;
            auto& q = msgs();
            if (!q.empty()) q.erase(q.begin());
            w->ShowNext();
        });
}
