/*
 * Tweens a rectangle's size delta or an image's fill amount. The public methods only choose the
 * component and the end value; two local helpers build the tweens.
 */
#include "game/ui/UISizeEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// Both axes move together, so the one a caller passes as 0 shrinks. With linear easing, (200, 80)
// sent to (300, 0) is (250, 40) halfway.
eng::Tween SizeTo(eng::GameObject* go, eng::Vec2 to, float atime) {
    auto* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) return {};
    return eng::Tweens::To([rt] { return rt->sizeDelta(); },
                           [rt](eng::Vec2 v) { rt->SetSizeDelta(v); }, to, atime)
        .SetTarget(rt);
}

eng::Tween FillTo(eng::Image* img, float to, float atime) {
    return eng::Tweens::To([img] { return img->fillAmount; },
                           [img](float v) { img->fillAmount = v; }, to, atime)
        .SetTarget(img);
}
}  // namespace

eng::Tween UISizeEffect::WidthDo(eng::GameObject* go, float to, float atime) {
    return SizeTo(go, {to, 0}, atime);
}

eng::Tween UISizeEffect::HeightDo(eng::GameObject* go, float to, float atime) {
    return SizeTo(go, {0, to}, atime);
}

eng::Tween UISizeEffect::FillOnEnter(eng::GameObject* go, float atime) {
    auto* img = go ? go->GetComponent<eng::Image>() : nullptr;
    if (!img) return {};
    // Emptied right away, so the image stays empty during a delay the caller adds to the tween.
    img->fillAmount = 0;
    return FillTo(img, 1, atime);
}

eng::Tween UISizeEffect::FillOnClose(eng::GameObject* go, float atime) {
    auto* img = go ? go->GetComponent<eng::Image>() : nullptr;
    if (!img) return {};
    return FillTo(img, 0, atime);
}
