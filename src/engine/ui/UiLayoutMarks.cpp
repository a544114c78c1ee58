#include "engine/ui/UiLayoutMarks.h"

#include "engine/core/Context.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiState.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {
namespace {

struct MarkState {
    struct Live {
        RectTransform* rt;
        const Transform* transform;
    };
    std::vector<Live> live;
    bool inPass = false;
    uint64_t laidOut = 0;
};

MarkState& S() {
    return Context::Current().Get<MarkState>();
}

// The nearest rectangle above `rt` (objects without one may sit in between).
RectTransform* RectAbove(RectTransform& rt) {
    if (RectTransform* p = rt.parentRectTransform()) return p;
    for (const Transform* t = rt.transform().parent(); t; t = t->parent())
        if (auto* p = t->gameObject().GetComponent<RectTransform>()) return p;
    return nullptr;
}

}  // namespace

void UiLayoutMarks::Mark(RectTransform& rt) {
    UiState::LayoutChanged();
    MarkQuietly(rt);
}

void UiLayoutMarks::Mark(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>())
        Mark(*rt);
    else
        UiState::LayoutChanged();
}

void UiLayoutMarks::MarkQuietly(RectTransform& rt) {
    // Before it wakes nothing is laid out; waking and enabling marks it.
    if (!rt.awake()) return;
    rt.layoutMarks().changed = true;
    // A layout group (or fitter) reads the sizes of the children: their change is its change.
    // Whether one was ever there is enough to go up (going too far only lays out more).
    RectTransform* root = &rt;
    bool climbing = true;
    for (RectTransform* a = RectAbove(rt); a; a = RectAbove(*a)) {
        climbing = climbing && (!a->parts().group.IsNull() || !a->parts().fitter.IsNull());
        if (climbing) root = a;
        // Marked ancestors have marked ancestors (marks are cleared from the top down).
        if (!climbing && a->layoutMarks().dirtyBelow) break;
        a->layoutMarks().dirtyBelow = true;
    }
    root->layoutMarks().dirty = true;
}

void UiLayoutMarks::FindUnreported(RectTransform& root) {
    for (const MarkState::Live& l : S().live)
        if (l.rt->MovedOutside(*l.transform)) MarkQuietly(*l.rt);
    FindStructureChanges(root);
}

void UiLayoutMarks::FindStructureChanges(RectTransform& rt) {
    GameObject& go = rt.gameObject();
    LayoutMarks& m = rt.layoutMarks();
    if (m.treeVersion == go.subtreeVersion()) return;
    m.treeVersion = go.subtreeVersion();
    const auto& kids = go.transform().children();
    bool reshaped = kids.size() != m.childCount;
    m.childCount = kids.size();
    for (size_t i = 0; i < kids.size(); ++i) {
        auto* c = kids[i]->gameObject().GetComponent<RectTransform>();
        if (!c) {
            reshaped = true;
            continue;
        }
        LayoutMarks& cm = c->layoutMarks();
        if (cm.parent != &go.transform() || cm.siblingIndex != i) reshaped = true;
        cm.parent = &go.transform();
        cm.siblingIndex = i;
        FindStructureChanges(*c);
    }
    if (reshaped) MarkQuietly(rt);
}

void UiLayoutMarks::SetLive(RectTransform& rt, bool live) {
    auto& list = S().live;
    int& slot = rt.layoutMarks().liveSlot;
    const bool listed = slot >= 0 && size_t(slot) < list.size() && list[size_t(slot)].rt == &rt;
    if (live == listed) return;
    if (live) {
        slot = int(list.size());
        list.push_back({&rt, &rt.transform()});
        return;
    }
    list[size_t(slot)] = list.back();
    list[size_t(slot)].rt->layoutMarks().liveSlot = slot;
    list.pop_back();
    slot = -1;
}

bool UiLayoutMarks::InPass() {
    return S().inPass;
}

void UiLayoutMarks::CountLaidOut() {
    S().laidOut++;
}

uint64_t UiLayoutMarks::RectsLaidOut() {
    return S().laidOut;
}

UiLayoutMarks::PassScope::PassScope() : m_outer(S().inPass) {
    S().inPass = true;
}

UiLayoutMarks::PassScope::~PassScope() {
    S().inPass = m_outer;
}

}  // namespace eng
