/*
 * Shows the egg a new unit hatches from and hands the unit over when it is done. ShowBurn picks
 * the look, plays its entrance and starts a timer; either that timer or a tap passed on by the
 * defender calls EggBurn. EggBurn shakes and shrinks the egg, grows the unit's body and finally
 * calls SetActive on the unit. `eggAutoInterval` holds the pending timer, with -1 for none, and
 * `eggAniming` keeps a hatching from starting twice.
 */
#include "game/battle/DefenderEgg.h"

#include <initializer_list>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TransformTweens.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Defender.h"
#include "game/core/InvokeFunc.h"

namespace {

// Null entries are skipped, and a null `shown` hides every look in the list.
void ShowOnly(eng::GameObject* shown, std::initializer_list<eng::GameObject*> all) {
    for (eng::GameObject* go : all)
        if (go) go->SetActive(go == shown);
}

}  // namespace

void DefenderEgg::Awake() {
    clip = gameObject().GetComponentInChildren<eng::ClipAnimation>(true);
    // The flag's resting height has to be read before the first drop, because ShowBurn moves the
    // flag away from it.
    if (eng::GameObject* flag = spEggFlag.Get()) m_flagY = flag->transform().localPosition().y;
}

void DefenderEgg::OnDestroy() {
    // The timer is registered outside this object, so it is removed here rather than left to fire
    // after the egg is gone.
    if (eggAutoInterval >= 0) InvokeFunc::RemoveInvokeFunc(eggAutoInterval);
    eggAutoInterval = -1;
}

void DefenderEgg::PlayIdle() {
    if (eng::ClipAnimation* c = clip.Get()) c->Play("egg_idle");
}

void DefenderEgg::StopIdle() {
    if (eng::ClipAnimation* c = clip.Get()) c->Stop();
}

void DefenderEgg::PlayShake() {
    if (eng::ClipAnimation* c = clip.Get()) c->Play("egg_shake");
}

void DefenderEgg::ShowBurn(DefenderBurnType type) {
    eng::GameObject& self = gameObject();
    self.SetActive(true);
    eggAniming = false;
    PlayIdle();
    eng::TransformTweens::Kill(transform());
    transform().SetLocalScale({0, 0, 0});
    eng::TransformTweens::Scale(transform(), 1.f, 0.2f).SetEase(eng::Ease::OutSine);
    switch (type) {
        case DefenderBurnType::Flag:
            ShowOnly(spEggFlag.Get(), {spEggGold.Get(), spEggSilver.Get(), spEggFlag.Get()});
            // The flag egg falls in instead of growing, so the scale tween started above is
            // stopped and the size set to full at once.
            eng::TransformTweens::Kill(transform());
            transform().SetLocalScale({1, 1, 1});
            if (eng::GameObject* flag = spEggFlag.Get()) {
                eng::Vec3 p = flag->transform().localPosition();
                flag->transform().SetLocalPosition({p.x, flagDropHeight, p.z});
                eng::TransformTweens::MoveLocalY(flag->transform(), m_flagY, 0.5f)
                    .SetEase(eng::Ease::InCubic);
            }
            StopIdle();
            break;
        case DefenderBurnType::Silver:
            ShowOnly(spEggSilver.Get(), {spEggGold.Get(), spEggSilver.Get(), spEggFlag.Get()});
            break;
        case DefenderBurnType::Gold:
        case DefenderBurnType::Null:
            ShowOnly(spEggGold.Get(), {spEggGold.Get(), spEggSilver.Get(), spEggFlag.Get()});
            break;
    }
    // A repeated ShowBurn replaces the running timer, so the wait starts over and only one is
    // pending.
    if (eggAutoInterval >= 0) InvokeFunc::RemoveInvokeFunc(eggAutoInterval);
    eng::Handle<DefenderEgg> h(this);
    eggAutoInterval = InvokeFunc::AddInvokeFunc(autoBurnDelay, [h] {
        if (DefenderEgg* egg = h.Get()) {
            // This timer has just fired, so its id is cleared before EggBurn, which would
            // otherwise try to remove it.
            egg->eggAutoInterval = -1;
            egg->EggBurn();
        }
    });
}

void DefenderEgg::EggBurn() {
    // A tap and the timer can both ask for the hatching; the second request is ignored while the
    // first is running.
    if (eggAniming) return;
    eggAniming = true;
    if (eggAutoInterval >= 0) InvokeFunc::RemoveInvokeFunc(eggAutoInterval);
    eggAutoInterval = -1;
    PlayShake();
    eng::Handle<eng::GameObject> self(&gameObject());
    eng::TransformTweens::Kill(transform());
    // The egg shrinks from 0.45 to 0.65 seconds and the body grows from 0.6 to 0.8, so the two
    // overlap briefly and the cell does not look empty in between.
    eng::TransformTweens::Scale(transform(), 0.f, 0.2f)
        .SetDelay(0.45f)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([self] {
            if (eng::GameObject* go = self.Get()) go->SetActive(false);
        });
    Defender* d = defender.Get();
    eng::GameObject* sp = d ? d->skeParent.Get() : nullptr;
    eng::Handle<DefenderEgg> h(this);
    // Either the egg or its unit may be gone by the time the tween ends, so both are looked up
    // again through handles.
    auto hatched = [h] {
        DefenderEgg* egg = h.Get();
        if (!egg) return;
        egg->eggAniming = false;
        if (Defender* unit = egg->defender.Get()) unit->SetActive();
    };
    // With no body to grow, no tween would finish later, so the unit is activated right away.
    if (!sp) {
        hatched();
        return;
    }
    eng::TransformTweens::Kill(sp->transform());
    eng::TransformTweens::Scale(sp->transform(), d->skeOldScaleLeft, 0.2f)
        .SetDelay(0.6f)
        .SetEase(eng::Ease::OutSine)
        .OnComplete(hatched);
}

// Hidden looks are given the order as well, so whichever of the two is shown later already sorts
// with its unit.
void DefenderEgg::PositionChanged(int order) {
    for (eng::GameObject* look : {spEggGold.Get(), spEggSilver.Get()}) {
        if (!look) continue;
        std::vector<eng::WorldRenderer*> renderers;
        look->GetComponentsInChildren(renderers, true);
        for (auto* r : renderers) r->sortingOrder = order;
    }
}
