/*
 * Drives one skeleton through looping animations or a still pose: Awake settles which skeleton to
 * use, Play loops an animation by name at normal speed, and TheStaticItem stops its time and
 * blackens the graphic.
 */
#include "game/battle/DefenderUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/battle/SkeletonBody.h"

void DefenderUI::Awake() {
    if (ske) return;
    for (auto& c : gameObject().components())
        if (auto* s = dynamic_cast<DefenderSkeleton*>(c.get())) ske = s;
    if (!ske)
        if (auto* anim = gameObject().GetComponent<eng::SkeletonAnimation>()) {
            m_own = std::make_unique<SkeletonBody>(*anim);
            ske = m_own.get();
        }
}

void DefenderUI::Play(const char* name) {
    if (!ske) return;
    // The time scale may still be zero from TheStaticItem, and the new animation would then stand
    // still.
    ske->SetAnimationTimeScale(1.f);
    ske->PlayAnimation(name, true);
}

void DefenderUI::PlayIdle() {
    Play("normal");
}

void DefenderUI::PlayAttack() {
    Play("attack");
}

void DefenderUI::TheStaticItem() {
    if (!ske) return;
    ske->SetAnimationTimeScale(0.f);
    if (eng::Graphic* g = graphic.Get()) g->color = eng::Color::Black();
}
