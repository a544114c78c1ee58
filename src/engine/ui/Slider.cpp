/*
 * Keeps a number, clamped again on each read, and turns it into a 0 to 1 position that drives the
 * fill and the handle. A press or drag goes the other way: UpdateDrag converts the screen position
 * to that fraction, and SetNormalizedValue leads to SetValue, which updates the visuals before it
 * notifies. The visuals follow Start and the setters, so writing minValue, maxValue or direction
 * directly shows at the next of those calls.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace eng {

void Slider::Start() {
    Selectable::Start();
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A NaN would pass through std::clamp, so it becomes the lower bound here, as does either
    // infinity.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    m_value = ClampValue(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value();
    SetValueWithoutNotify(v);
    // Compares the values after clamping: SetValue(5) on a 0 to 1 slider already at 1 sends
    // nothing.
    if (value() != before) onValueChanged.Invoke(value());
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    // Works with a swapped range too: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Lerp(minValue, maxValue, Clamp01(n)));
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        auto* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->fillAmount = n;
        } else {
            // With n = 0.25 the fill spans 0 to 0.25 on the axis, or 0.75 to 1 when reversed.
            Vec2 mn{0, 0}, mx{1, 1};
            if (Reversed())
                AxisOf(mn, axis) = 1 - n;
            else
                AxisOf(mx, axis) = n;
            fill->SetAnchors(mn, mx);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        AxisOf(mn, axis) = AxisOf(mx, axis) = Reversed() ? 1 - n : n;
        handle->SetAnchors(mn, mx);
    }
}

RectTransform* Slider::ClickRect() const {
    RectTransform* r = handleRect.Get() ? handleRect->parentRectTransform() : nullptr;
    if (!r && fillRect.Get()) r = fillRect->parentRectTransform();
    return r;
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* area = ClickRect();
    if (!area) return;
    const Rect r = area->rect();
    const int axis = Axis();
    const float len = axis == 0 ? r.w : r.h;
    if (len <= 0) return;
    const Vec2 local = area->ScreenToLocal(data.position) - m_offset;
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / len;
    if (Reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

bool Slider::HandlesPointer(PointerEvent kind) const {
    return kind == PointerEvent::InitializePotentialDrag || kind == PointerEvent::Drag ||
           Selectable::HandlesPointer(kind);
}

void Slider::OnPointer(PointerEvent kind, PointerEventData& data) {
    switch (kind) {
        case PointerEvent::InitializePotentialDrag:
            data.useDragThreshold = false;
            break;
        case PointerEvent::Down:
            Selectable::OnPointer(kind, data);
            if (!IsInteractable()) break;
            // Cleared first, so a press beside the handle centres it on the pointer; a press on
            // the handle keeps the grabbed distance, so it does not jump.
            m_offset = {};
            if (RectTransform* h = handleRect.Get(); h && h->ContainsScreenPoint(data.position))
                m_offset = h->ScreenToLocal(data.position) - h->rect().center();
            UpdateDrag(data);
            break;
        case PointerEvent::Drag:
            if (IsInteractable()) UpdateDrag(data);
            break;
        default:
            Selectable::OnPointer(kind, data);
            break;
    }
}

}  // namespace eng
