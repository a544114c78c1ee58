/*
 * Drives a defender's figure in a window through one skeleton view, which Awake finds on the
 * object or wraps around its SkeletonAnimation; the play calls loop a clip and the static one
 * freezes it in black.
 */
#include "game/battle/DefenderUI.h"

#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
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
    // Undoes the zero scale a silhouette leaves, or the clip would stand still.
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
    eng::Graphic* g = graphic.Get();
    if (!g) return;
    g->color = eng::Color::Black();
    // Tinted whole, the disc would hide the figure: the figure's own outline is drawn alone.
    if (auto* img = dynamic_cast<eng::Image*>(g)) {
        static constexpr std::string_view kBody = "art/units/defender_";
        // Keeps the last nine characters of the prefix: art/units/defender_3 becomes
        // art/units/shape_defender_3.
        if (img->sprite.rfind(kBody, 0) == 0)
            img->sprite = "art/units/shape_" + img->sprite.substr(kBody.size() - 9);
    }
}
