/*
 * Poses a merge reward from a single clock, m_time, which is negative while the effect is idle.
 * Play sets sorting, colours and label and poses time zero; each Update then moves the clock on
 * and either poses again or finishes. Finish puts the label's scale back before letting it go,
 * because the label belongs to the merged unit and not to this object.
 */
#include "game/battle/MergeEffect.h"

#include <algorithm>

#include "engine/anim/Ease.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/GameObjectPoolItem.h"
#include "game/state/PlayerSettings.h"

namespace {
constexpr float kRise = 70.f;      // world units the best level's number climbs
constexpr float kNumberY = 150.f;  // where it starts, over the unit's head
constexpr int kOverUnits = 5000;   // flash and number draw over every unit and label

void SetAlpha(eng::Color& c, float a) {
    c.a = std::clamp(a, 0.f, 1.f);
}
}  // namespace

// The first 40% of the pop (0.14 s) grows to the top scale, the other 0.21 s comes back to 1. At t
// = 0.07 an ordinary merge is half way up: OutQuad(0.5) = 0.75, so the scale is 1 + 0.6 * 0.75 =
// 1.45.
float MergeEffect::LabelScale(float t, bool best) {
    if (t < 0 || t >= kLabelPopTime) return 1.f;
    const float top = best ? kBestLabelPop : kLabelPop;
    const float up = kLabelPopTime * 0.4f;
    if (t < up) return eng::Lerp(1.f, top, eng::Evaluate(eng::Ease::OutQuad, t / up));
    return eng::Lerp(top, 1.f, eng::Evaluate(eng::Ease::OutBack, (t - up) / (kLabelPopTime - up)));
}

void MergeEffect::Play(bool best, int order, eng::TextRenderer* label) {
    m_time = 0;
    m_best = best;
    m_label = label;
    if (auto* f = flash.Get()) {
        f->sortingLayerName = "before";
        f->sortingOrder = kOverUnits;
        f->color = best ? eng::Color::Rgb(0xfff3b0) : eng::Color::White();
    }
    if (auto* r = rays.Get()) {
        // Switched both ways, since a pooled copy may have played the other kind last time.
        r->gameObject().SetActive(best);
        r->sortingLayerName = "sprite";
        r->sortingOrder = order - 1;
    }
    if (auto* n = number.Get()) {
        n->gameObject().SetActive(best);
        n->sortingLayerName = "before";
        n->sortingOrder = kOverUnits + 1;
        // The unit's own label text, already in the player's language.
        if (label) n->text = label->text;
    }
    // Posed at once, so a reused copy does not keep its last scales and alphas until the next
    // Update.
    Pose();
}

void MergeEffect::Update(float dt) {
    if (!playing()) return;
    m_time += dt;
    // An ordinary merge ends with the longer of its two parts, max(0.4, 0.35) = 0.4 s, so neither
    // is cut short.
    if (m_time >= (m_best ? kBestTime : std::max(kFlashTime, kLabelPopTime))) {
        Finish();
        return;
    }
    Pose();
}

void MergeEffect::Pose() {
    const float t = m_time;
    if (auto* f = flash.Get()) {
        // k stops at 1: in a best merge the flash is over at 0.4 s and stays at alpha 0 for the
        // other 0.8 s.
        const float k = std::min(1.f, t / kFlashTime);
        const float s = eng::Lerp(0.5f, m_best ? 2.2f : 1.6f, eng::Evaluate(eng::Ease::OutQuad, k));
        f->transform().SetLocalScale({s, s, 1});
        SetAlpha(f->color, 1 - k);
    }
    if (auto* r = rays.Get(); r && m_best) {
        const float k = t / kBestTime;
        const float s = eng::Lerp(0.6f, 1.5f, eng::Evaluate(eng::Ease::OutCubic, k));
        r->transform().SetLocalScale({s, s, 1});
        if (!PlayerSettings::getReducedMotion()) r->transform().SetLocalRotationZ(-70.f * t);
        // Fades in over 0.15 s and out over the other 1.05 s: at t = 0.675 alpha is 1 - 0.525 /
        // 1.05 = 0.5.
        SetAlpha(r->color, t < 0.15f ? t / 0.15f : 1 - (t - 0.15f) / (kBestTime - 0.15f));
    }
    if (auto* n = number.Get(); n && m_best) {
        const float s =
            t < 0.25f ? eng::Lerp(0.3f, 1.f, eng::Evaluate(eng::Ease::OutBack, t / 0.25f)) : 1.f;
        n->transform().SetLocalScale({s, s, 1});
        n->transform().SetLocalPosition({0, kNumberY + kRise * t / kBestTime, 0});
        const float fadeFrom = kBestTime - 0.4f;
        // Opaque up to 0.8 s, then fading to the end: at t = 1 alpha is 0.5, with the number about
        // 58 units above its start.
        SetAlpha(n->color, t < fadeFrom ? 1.f : 1 - (t - fadeFrom) / 0.4f);
    }
    if (auto* l = m_label.Get()) {
        const float s = LabelScale(t, m_best);
        l->transform().SetLocalScale({s, s, 1});
    }
}

void MergeEffect::Finish() {
    // Made negative first, so playing() is already false when the object is released or switched
    // off.
    m_time = -1;
    if (auto* l = m_label.Get()) l->transform().SetLocalScale({1, 1, 1});
    m_label.Reset();
    if (auto* item = gameObject().GetComponent<GameObjectPoolItem>())
        item->release();
    else
        gameObject().SetActive(false);
}
