/*
 * Runs the layout in two ways: over a whole tree, or only over the subtrees whose marks ask for
 * it. A partial run first finds unreported changes, then follows the dirtyBelow marks down to each
 * rectangle that needs work and lays out from there. Placing goes from parent to child, while
 * layout groups ask for the sizes of their children through GetSizes, which may recurse into
 * nested groups. Inputs kept in plain fields are polled, and their objects marked, before any of
 * this can notice them.
 */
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
namespace {

// Lays out `go` and what is below it; unless `whole`, children the last pass left settled and
// that get the same parent rectangle again are skipped (the pass would change nothing there).
void Lay(GameObject& go, const Rect& parentRect, bool whole) {
    if (!go.activeInHierarchy()) return;
    Rect own{};
    const Transform& tr = go.transform();
    if (auto* rt = go.GetComponent<RectTransform>()) {
        // Cleared first: what this pass writes below marks it again.
        LayoutMarks& m = rt->layoutMarks();
        m.changed = m.dirty = m.dirtyBelow = false;
        m.laidOut = true;
        UiLayoutMarks::CountLaidOut();
        m.parentRect = parentRect;
        // Together with the child count this is what FindStructureChanges compares against later
        // to notice children that joined or left.
        m.treeVersion = go.subtreeVersion();
        m.childCount = tr.children().size();
        rt->ApplyLayout(parentRect);
        UiParts& parts = rt->parts();
        if (auto* fitter = UiParts::Active(parts.fitter)) fitter->Apply(*rt);
        // Read after the fitter, which may have resized the object; the group then places the
        // children inside the final rectangle before the loop below visits them.
        own = rt->RectIn(parentRect);
        if (auto* group = UiParts::Active(parts.group)) group->Apply(own);
    }
    const auto& kids = tr.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject& child = kids[i]->gameObject();
        if (auto* crt = child.GetComponent<RectTransform>()) {
            LayoutMarks& cm = crt->layoutMarks();
            // Written even for a child that is skipped next, otherwise the next structure check
            // would take it for a moved one.
            cm.parent = &tr;
            cm.siblingIndex = i;
            if (!whole && cm.Settled(own) && !crt->MovedOutside()) continue;
        }
        // Below an object without a RectTransform, `own` is still the empty rectangle, and that is
        // what its children are laid out against.
        Lay(child, own, whole);
    }
}

// Walks down the marks to the subtrees that must be laid out again.
void LayMarked(GameObject& go, const Rect& parentRect) {
    if (!go.activeInHierarchy()) return;
    Rect own{};
    if (auto* rt = go.GetComponent<RectTransform>()) {
        LayoutMarks& m = rt->layoutMarks();
        // A different parent rectangle is reason enough to lay out again, even when nothing here
        // was marked.
        if (m.changed || m.dirty || !m.laidOut || !(m.parentRect == parentRect) ||
            rt->MovedOutside()) {
            Lay(go, parentRect, false);
            return;
        }
        if (!m.dirtyBelow) return;
        // Cleared before going down: a mark made by the work below sets it again and has to
        // survive for the next pass.
        m.dirtyBelow = false;
        own = rt->RectIn(parentRect);
    }
    for (Transform* ch : go.transform().children()) LayMarked(ch->gameObject(), own);
}

}  // namespace

void UiLayout::LayoutTree(GameObject& go, const Rect& parentRect) {
    UiLayoutMarks::PassScope pass;
    Lay(go, parentRect, true);
}

void UiLayout::LayoutChanges(RectTransform& root, const Rect& parentRect) {
    // Has to come first, since LayMarked goes only where marks lead.
    UiLayoutMarks::FindUnreported(root);
    UiLayoutMarks::PassScope pass;
    LayMarked(root.gameObject(), parentRect);
}

// Entries are not checked for duplicates, so register each input once. `input` is a raw pointer
// that is used only while the handle to `owner` is alive.
void UiLayout::Watch(Component& owner, ILayoutInput& input) {
    UiState::Current().layoutInputs.push_back({&owner, &input});
}

bool UiLayout::PollInputs() {
    auto& inputs = UiState::Current().layoutInputs;
    bool changed = false;
    size_t kept = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!inputs[i].owner) continue;  // destroyed: its leaving was a change of its own
        // Every live input is asked, with no early exit, because asking also resets what the input
        // remembers.
        if (inputs[i].input->TakeLayoutChange()) {
            changed = true;
            UiLayoutMarks::Mark(inputs[i].owner->gameObject());
        }
        // Moves live entries forward over dead ones, keeping their order.
        inputs[kept++] = inputs[i];
    }
    inputs.resize(kept);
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
        // A nested group does not pass on its children's flexibility; only a layout element on the
        // same object can set it here.
        s.flexible = 0;
    } else if (auto* text = UiParts::Active(parts.text)) {
        s.preferred = text->PreferredSize(axis);
        text->WatchForLayout();
        s.known = true;
    } else {
        // Just the current size, so `known` stays false and a layout group will not resize the
        // object.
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
        // Negative settings count as unset and leave the value found above.
        if (mn >= 0) s.min = mn;
        if (pf >= 0) s.preferred = pf;
        if (fx >= 0) s.flexible = fx;
    }
    // A text that prefers 80 under a minWidth of 120 ends up preferring 120.
    if (s.known) s.preferred = std::max(s.preferred, s.min);
    return s;
}

}  // namespace eng
