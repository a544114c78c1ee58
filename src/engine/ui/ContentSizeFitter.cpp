/*
 * Sets the rectangle, axis by axis, to the minimum or preferred size of its content, and reports
 * changed fit modes to the layout.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace eng {

void ContentSizeFitter::Awake() {
    RectTransform::Ensure(gameObject()).parts().fitter = this;
    UiLayout::Watch(*this, *this);
}

void ContentSizeFitter::OnEnable() {
    UiLayoutMarks::Mark(gameObject());
}

void ContentSizeFitter::OnDisable() {
    UiLayoutMarks::Mark(gameObject());
}

bool ContentSizeFitter::TakeLayoutChange() {
    // The modes are plain fields, so changes are found by comparing with the values last seen;
    // storing the new ones reports each change once.
    if (m_seen[0] == horizontalFit && m_seen[1] == verticalFit) return false;
    m_seen[0] = horizontalFit;
    m_seen[1] = verticalFit;
    return true;
}

void ContentSizeFitter::Apply(RectTransform& rt) {
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const LayoutSizes s = UiLayout::GetSizes(gameObject(), axis);
        // An axis without a known size keeps its present extent.
        if (!s.known) continue;
        rt.SetSizeWithCurrentAnchors(axis, modes[axis] == FitMode::MinSize ? s.min : s.preferred);
    }
}

}  // namespace eng
