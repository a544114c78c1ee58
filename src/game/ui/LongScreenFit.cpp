/*
 * Moves a rectangle for tall screens without the shift adding up: Apply stores the original
 * offsets once and starts from them each time, and LateUpdate calls it again when the screen size
 * changes.
 */
#include "game/ui/LongScreenFit.h"

#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"

void LongScreenFit::Awake() {
    Apply();
}

void LongScreenFit::LateUpdate(float) {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (engine && (engine->screenWidth() != m_width || engine->screenHeight() != m_height)) Apply();
}

void LongScreenFit::Apply() {
    eng::Engine* engine = eng::Engine::TryCurrent();
    auto* rt = gameObject().GetComponent<eng::RectTransform>();
    if (!engine || !rt) return;
    if (!m_based) {
        m_baseMin = rt->offsetMin();
        m_baseMax = rt->offsetMax();
        m_based = true;
    }
    m_width = engine->screenWidth();
    m_height = engine->screenHeight();
    eng::Vec2 top = m_baseMax, bottom = m_baseMin;
    // 1080 by 2340 divides to 2 and shifts; 1080 by 1920 divides to 1 and restores the original
    // offsets.
    if (IsLongScreen(m_width, m_height)) {
        top.y -= kNotch * rt->anchorMax().y;
        bottom.y -= kNotch * rt->anchorMin().y;
    }
    rt->SetOffsetMax(top);
    rt->SetOffsetMin(bottom);
}
