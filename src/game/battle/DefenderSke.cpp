/*
 * Moves the body between the looping "normal" animation and single "attack" runs, with
 * attackTrigger carrying an order from PlayAttack over to OnSkeletonComplete when the attack
 * cannot start at once.
 */
#include "game/battle/DefenderSke.h"

#include <algorithm>

#include "game/battle/Defender.h"
#include "game/tables/DefenderMeta.h"
#include "game/tables/GameConstance.h"

// The skeleton lives on this object and goes with it; only our own view needs letting go.
DefenderSke::~DefenderSke() = default;

// Speeds up but never slows down: a 1 s attack with a cd of 0.5 outside frenzy gives 2, with a cd
// of 3 it gives 1. A zero fit returns 1 instead of dividing.
float DefenderSke::AttackTimeScale(float attackAnimLength, float cd, bool frenzy) {
    const float f = frenzy ? GameConstance::frenzyAttackSpeed : 1.f;
    const float fit = std::min(cd / f, attackAnimLength);
    return fit > 0 ? attackAnimLength / fit : 1.f;
}

void DefenderSke::Update(float) {
    if (!ske) return;
    const Defender* d = defender.Get();
    if (d && d->meta)
        ske->FitTimeScale("attack", AttackTimeScale(d->attackAnimLength, d->meta->cd, d->frenzy));
    else
        ske->SetAnimationTimeScale(1.f);
}

void DefenderSke::PlayAttack() {
    attackTrigger = true;
    if (ske && ske->CurrentAnimation() == "normal") {
        ske->PlayAnimation("attack", false);
        attackTrigger = false;
    }
}

void DefenderSke::PlayNormal() {
    if (ske) ske->PlayAnimation("normal", true);
}

void DefenderSke::OnSkeletonEvent(std::string_view event) {
    if (event == "AttackShoot")
        if (Defender* d = defender.Get()) d->OnAttackShoot();
}

// However many attacks were ordered meanwhile, the single flag gives one replay.
void DefenderSke::OnSkeletonComplete(std::string_view animation, bool current) {
    if (animation != "attack" || !current || !ske) return;
    ske->SetCurrentLoop(false);
    if (!attackTrigger) {
        PlayNormal();
    } else {
        // Ordered during the last one: play the attack once more.
        attackTrigger = false;
        ske->SetCurrentLoop(true);
    }
}
