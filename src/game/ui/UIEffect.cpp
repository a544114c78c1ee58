/*
 * Runs a looping effect's life: start() reaches AddAnim at once or through a delayed call,
 * CanAddAnim lets in one loop at a time, and stop() cancels the pending call and the tweens.
 */
#include "game/ui/UIEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "game/core/InvokeFunc.h"

void UIEffect::start() {  // NOLINT(bugprone-virtual-near-miss)
    if (delay > 0) {
        playing = true;
        eng::Handle<UIEffect> self(this);
        startInvokeId = InvokeFunc::AddInvokeFunc(delay, [self] {
            UIEffect* e = self.Get();
            if (!e) return;
            // Cleared before AddAnim, since CanAddAnim refuses while it is set.
            e->playing = false;
            e->startInvokeId = -1;
            e->AddAnim();
        });
    } else {
        playing = false;
        AddAnim();
    }
}

bool UIEffect::CanAddAnim() {
    if (playing) return false;
    action.Kill();
    playing = true;
    return true;
}

void UIEffect::stop() {
    if (startInvokeId != -1) {
        InvokeFunc::RemoveInvokeFunc(startInvokeId);
        startInvokeId = -1;
    }
    eng::Tweens::KillTweensOf(&gameObject());
    action.Kill();
    action = {};
}
