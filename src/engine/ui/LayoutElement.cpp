/*
 * Notices writes to plain size fields by comparing them with a stored copy: Awake registers the
 * element for polling, while enabling or disabling it marks its object for layout directly.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace eng {

void LayoutElement::Awake() {
    RectTransform::Ensure(gameObject()).parts().element = this;
    UiLayout::Watch(*this, *this);
}

void LayoutElement::OnEnable() {
    UiLayoutMarks::Mark(gameObject());
}

void LayoutElement::OnDisable() {
    UiLayoutMarks::Mark(gameObject());
}

// Several writes between two polls count as one change, and a value restored in between goes
// unnoticed.
bool LayoutElement::TakeLayoutChange() {
    const Fields now{ignoreLayout,    minWidth,      minHeight,     preferredWidth,
                     preferredHeight, flexibleWidth, flexibleHeight};
    if (now == m_seen) return false;
    m_seen = now;
    return true;
}

}  // namespace eng
