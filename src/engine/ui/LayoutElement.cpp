#include "engine/ui/LayoutElement.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiState.h"

namespace eng {

void LayoutElement::Awake() {
    RectTransform::Ensure(gameObject()).parts().element = this;
    UiLayout::Watch(*this, *this);
}

void LayoutElement::OnEnable() {
    UiState::LayoutChanged();
}

void LayoutElement::OnDisable() {
    UiState::LayoutChanged();
}

bool LayoutElement::TakeLayoutChange() {
    const Fields now{ignoreLayout,    minWidth,      minHeight,     preferredWidth,
                     preferredHeight, flexibleWidth, flexibleHeight};
    if (now == m_seen) return false;
    m_seen = now;
    return true;
}

}  // namespace eng
