#include "game/ui/LongScreenFit.h"

#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"

void LongScreenFit::Awake() {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine || !IsLongScreen(engine->screenWidth(), engine->screenHeight())) return;
    auto* rt = gameObject().GetComponent<eng::RectTransform>();
    if (!rt) return;
    eng::Vec2 top = rt->offsetMax(), bottom = rt->offsetMin();
    top.y -= kNotch * rt->anchorMax().y;
    bottom.y -= kNotch * rt->anchorMin().y;
    rt->SetOffsetMax(top);
    rt->SetOffsetMin(bottom);
}
