#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiState.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {
void UiLayout::LayoutTree(GameObject& go, const Rect& parentRect) {
    if (!go.activeInHierarchy()) return;
    Rect own{};
    if (auto* rt = go.GetComponent<RectTransform>()) {
        rt->ApplyLayout(parentRect);
        UiParts& parts = rt->parts();
        if (auto* fitter = UiParts::Active(parts.fitter)) fitter->Apply(*rt);
        own = rt->RectIn(parentRect);
        if (auto* group = UiParts::Active(parts.group)) group->Apply(own);
    }
    for (Transform* ch : go.transform().children()) LayoutTree(ch->gameObject(), own);
}

void UiLayout::Watch(Component& owner, ILayoutInput& input) {
    UiState::Current().layoutInputs.push_back({&owner, &input});
}

bool UiLayout::PollInputs() {
    auto& inputs = UiState::Current().layoutInputs;
    bool changed = false;
    size_t kept = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!inputs[i].owner) continue;  // destroyed: its leaving was a change of its own
        changed = inputs[i].input->TakeLayoutChange() || changed;
        inputs[kept++] = inputs[i];
    }
    inputs.resize(kept);
    if (changed) UiState::LayoutChanged();
    return changed;
}

bool UiLayout::IgnoresLayout(GameObject& go) {
    if (!go.activeInHierarchy()) return true;
    auto* rt = go.GetComponent<RectTransform>();
    auto* le = rt ? UiParts::Active(rt->parts().element) : nullptr;
    return le && le->ignoreLayout;
}

LayoutSizes UiLayout::GetSizes(GameObject& go, int axis) {
    LayoutSizes s;
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) return s;
    UiParts& parts = rt->parts();
    if (auto* group = UiParts::Active(parts.group)) {
        s = group->CalcSizes(axis);
        s.flexible = 0;
    } else if (auto* text = UiParts::Active(parts.text)) {
        s.preferred = text->PreferredSize(axis);
        text->WatchForLayout();
        s.known = true;
    } else {
        s.min = s.preferred = AxisOf(rt->size(), axis);
    }
    if (auto* le = UiParts::Active(parts.element)) {
        const float mn = axis == 0 ? le->minWidth : le->minHeight;
        const float pf = axis == 0 ? le->preferredWidth : le->preferredHeight;
        const float fx = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if ((mn >= 0 || pf >= 0) && !s.known) {
            // Sizes come from the element alone; the current size must not feed back into them.
            s = {};
            s.known = true;
        }
        if (mn >= 0) s.min = mn;
        if (pf >= 0) s.preferred = pf;
        if (fx >= 0) s.flexible = fx;
    }
    if (s.known) s.preferred = std::max(s.preferred, s.min);
    return s;
}

}  // namespace eng
