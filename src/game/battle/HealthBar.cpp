/*
 * Reads and writes an enemy's health bar through the fill sprite on its first child. That child is
 * looked up on every call, and without it setters do nothing and getters return defaults.
 */
#include "game/battle/HealthBar.h"

#include <algorithm>

#include "engine/render/RendererSortOrderBefore.h"
#include "engine/render/SpriteFill.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

eng::SpriteFill* HealthBar::fill() const {
    const eng::Transform& t = transform();
    if (t.childCount() == 0) return nullptr;
    return t.GetChild(0)->gameObject().GetComponent<eng::SpriteFill>();
}

float HealthBar::fillAmount() const {
    const eng::SpriteFill* f = fill();
    return f ? f->fillAmount() : 0.f;
}

void HealthBar::SetFill(float amount) {
    if (eng::SpriteFill* f = fill()) f->setFillAmount(amount);
}

void HealthBar::SetColor(eng::Color c) {
    if (eng::SpriteFill* f = fill())
        if (auto* r = f->gameObject().GetComponent<eng::SpriteRenderer>()) r->color = c;
}

eng::Color HealthBar::color() const {
    if (const eng::SpriteFill* f = fill())
        if (auto* r = f->gameObject().GetComponent<eng::SpriteRenderer>()) return r->color;
    return {};
}

void HealthBar::DrawOver(eng::WorldRenderer* body) {
    auto* order = gameObject().GetComponent<eng::RendererSortOrderBefore>();
    // Added once; later calls only change the target.
    if (!order) order = gameObject().AddComponent<eng::RendererSortOrderBefore>();
    order->target = body;
}

eng::Color HealthBar::ColorFor(float f) {
    // Green stays full down to half while red climbs, then green falls. At 0.75 the colour is
    // (0.6, 1, 0); at 0.25 it is (1, 0.5, 0).
    return {1 - 1.6f * std::max(0.f, f - 0.5f), 2 * std::min(0.5f, f), 0, 1};
}
