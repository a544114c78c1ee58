/*
 * Stacks the children of an object from top to bottom and reports how much room the stack needs.
 * Both jobs start with Collect, which gathers the sizes of the participating children for one axis
 * through UiLayout::GetSizes; a nested group answers that with its own CalcSizes. Apply finishes
 * the widths before it collects heights, so heights are asked for with the new widths in place.
 * Settings are plain fields, so changes to them are noticed by polling rather than by setters.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {

void VerticalLayoutGroup::Awake() {
    RectTransform::Ensure(gameObject()).parts().group = this;
    UiLayout::Watch(*this, *this);
}

// Compares the settings with the copy from the last change, so one edit is reported once. A new
// layout setting has to join Fields as well, or editing it would go unnoticed.
bool VerticalLayoutGroup::TakeLayoutChange() {
    const Fields now{padding,
                     spacing,
                     childAlignment,
                     childControlWidth,
                     childControlHeight,
                     childForceExpandWidth,
                     childForceExpandHeight};
    if (now == m_seen) return false;
    m_seen = now;
    return true;
}

// The mark also climbs through ancestors that have a group or fitter, since they read this
// object's size.
void VerticalLayoutGroup::OnEnable() {
    UiLayoutMarks::Mark(gameObject());
}

void VerticalLayoutGroup::OnDisable() {
    UiLayoutMarks::Mark(gameObject());
}

void VerticalLayoutGroup::Collect(int axis, std::vector<Child>& out) {
    out.clear();
    for (Transform* ch : transform().children()) {
        GameObject& go = ch->gameObject();
        if (UiLayout::IgnoresLayout(go)) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        Child c{rt, UiLayout::GetSizes(go, axis)};
        // Stretching across needs no sizes; along the stack a child that does not say how big it
        // wants to be keeps its own size (its size must not feed back into the layout).
        if (Controls(axis) && !c.sizes.known && axis == 0 && Expands(axis))
            c.sizes = {0, 0, 0, true};
        // `known` false tells Apply to move the child without resizing it; its current size then
        // serves as both minimum and preferred.
        if (!Controls(axis) || !c.sizes.known) {
            const float own = AxisOf(rt->size(), axis);
            c.sizes.min = c.sizes.preferred = own;
            c.sizes.flexible = 0;
            c.sizes.known = false;
        }
        // Also applies to a child that keeps its size: its slot grows and the child is aligned
        // inside it.
        if (Expands(axis)) c.sizes.flexible = std::max(c.sizes.flexible, 1.f);
        out.push_back(c);
    }
}

LayoutSizes VerticalLayoutGroup::CalcSizes(int axis) {
    std::vector<Child> children;
    Collect(axis, children);
    LayoutSizes s;
    s.known = true;
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    if (axis == 1) {
        for (const Child& c : children) {
            s.min += c.sizes.min;
            s.preferred += c.sizes.preferred;
            s.flexible += c.sizes.flexible;
        }
        // With no children, size() - 1 would wrap around. Three children of 30 with spacing 5 and
        // vertical padding 20 prefer 90 + 10 + 20 = 120.
        if (!children.empty()) {
            s.min += spacing * float(children.size() - 1);
            s.preferred += spacing * float(children.size() - 1);
        }
    } else {
        // Side by side nothing adds up: the widest child decides.
        for (const Child& c : children) {
            s.min = std::max(s.min, c.sizes.min);
            s.preferred = std::max(s.preferred, c.sizes.preferred);
            s.flexible = std::max(s.flexible, c.sizes.flexible);
        }
    }
    s.min += pad;
    s.preferred += pad;
    return s;
}

// `required` comes without padding. With height 200, padding 10 at top and bottom and 100
// required, 80 is left over, so middle alignment starts at 10 + 40 = 50.
float VerticalLayoutGroup::StartOffset(int axis, float required, const Rect& ownRect) const {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    const float available = axis == 0 ? ownRect.w : ownRect.h;
    const float surplus = available - (required + pad);
    const float align = axis == 0 ? AnchorX(childAlignment) : AnchorFromTop(childAlignment);
    return (axis == 0 ? padding.left : padding.top) + surplus * align;
}

void VerticalLayoutGroup::Place(RectTransform& rt, int axis, float pos, float size, bool setSize) {
    // Both anchors share the top-left corner, so sizeDelta is the size itself and positions count
    // from that corner.
    rt.SetAnchors({0, 1}, {0, 1});
    Vec2 sd = rt.sizeDelta();
    if (setSize) AxisOf(sd, axis) = size;
    rt.SetSizeDelta(sd);
    // The anchored position is that of the pivot: a child 40 high at `pos` 10 with pivot y 0.5
    // gets y = -10 - 20 = -30.
    Vec2 ap = rt.anchoredPosition();
    const Vec2 piv = rt.pivot();
    // Positions are measured from the top-left corner, x to the right and y downwards.
    if (axis == 0)
        ap.x = pos + sd.x * piv.x;
    else
        ap.y = -pos - sd.y * (1 - piv.y);
    rt.SetAnchoredPosition(ap);
}

void VerticalLayoutGroup::Apply(const Rect& ownRect) {
    // Across: each child fills or aligns within the inner width.
    Collect(0, m_children);
    const float inner = ownRect.w - padding.horizontal();
    for (const Child& c : m_children) {
        const float hi = c.sizes.flexible > 0 ? ownRect.w : c.sizes.preferred;
        // With an inner width of 180, a child with minimum 50 and preferred 100 gets 100, or 180
        // if flexible. The inner max keeps the upper bound from falling below the lower one, which
        // std::clamp requires.
        const float required = std::clamp(inner, c.sizes.min, std::max(c.sizes.min, hi));
        const float start = StartOffset(0, required, ownRect);
        if (c.sizes.known) {
            Place(*c.rt, 0, start, required, true);
        } else {
            const float own = c.rt->size().x;
            Place(*c.rt, 0, start + (required - own) * AnchorX(childAlignment), own, false);
        }
    }
    // Down: stacked, spare room to the flexible children or to the alignment.
    Collect(1, m_children);
    const LayoutSizes total = CalcSizes(1);
    float pos = padding.top;
    float flexMultiplier = 0;
    const float surplus = ownRect.h - total.preferred;
    if (surplus > 0) {
        // StartOffset adds the padding itself, so it is taken out of the total first. With
        // flexible children a surplus of 60 over shares 1 and 2 gives a multiplier of 20, so they
        // grow by 20 and 40.
        if (total.flexible == 0)
            pos = StartOffset(1, total.preferred - padding.vertical(), ownRect);
        else
            flexMultiplier = surplus / total.flexible;
    }
    // Shrinks all children by the same fraction: total minimum 100, preferred 200 and height 150
    // give 0.5, so a child of 20 to 60 gets 40. Equal totals would divide by zero; 0 is right
    // then, as each child's minimum equals its preferred size.
    float minMaxLerp = 0;
    if (total.min != total.preferred)
        minMaxLerp = Clamp01((ownRect.h - total.min) / (total.preferred - total.min));
    for (const Child& c : m_children) {
        float size =
            Lerp(c.sizes.min, c.sizes.preferred, minMaxLerp) + c.sizes.flexible * flexMultiplier;
        if (c.sizes.known) {
            Place(*c.rt, 1, pos, size, true);
        } else {
            const float own = c.rt->size().y;
            Place(*c.rt, 1, pos + (size - own) * AnchorFromTop(childAlignment), own, false);
        }
        // Advances by the slot, not by the child's own size, so a child that was not resized still
        // takes its full share.
        pos += size + spacing;
    }
}

}  // namespace eng
