/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a Transform
 * position. Sizes are not stored: rect() works them out from the parent's rectangle on each
 * request. ApplyLayout adds the anchored position to the anchor reference point and writes the sum
 * to the transform. The setters first read back an outside move through SyncFromTransform, then
 * store the value and call Changed, which marks the layout and, outside a layout pass, places the
 * object at once.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTypes.h"

namespace eng {

RectTransform& RectTransform::Ensure(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    m_awake = true;
    const Rect parent = ParentRect();
    const Vec2 ref = AnchorReference(parent);
    // Recorded before ApplyLayout, whose SyncFromTransform would otherwise take the transform's
    // starting place for an outside move and overwrite a position given before Awake.
    m_lastRef = ref;
    m_lastLocal = transform().localPosition().xy();
    if (m_anchoredSet)
        ApplyLayout(parent);
    else
        m_anchoredPos = m_lastLocal - ref;
}

void RectTransform::OnEnable() {
    UiLayoutMarks::SetLive(*this, true);
    UiLayoutMarks::Mark(*this);
}

void RectTransform::OnDisable() {
    // A disabled rectangle on an active object is still laid out.
    if (!gameObject().activeInHierarchy()) UiLayoutMarks::SetLive(*this, false);
    UiLayoutMarks::Mark(*this);
}

void RectTransform::OnDestroy() {
    UiLayoutMarks::SetLive(*this, false);
}

RectTransform* RectTransform::parentRectTransform() const {
    // Until Awake there is no parent rectangle, so a size asked for earlier comes from the size
    // delta alone.
    if (!m_awake) return nullptr;
    const Transform* p = transform().parent();
    if (!p) return nullptr;
    // Remembered per parent: the lookup runs for every rectangle asked for.
    if (p == m_parentTransform)
        if (RectTransform* r = m_parentRect.Get()) return r;
    // A parent without a rectangle leaves the handle empty, which the check above treats as a
    // miss, so a rectangle added to it later is still found.
    m_parentTransform = p;
    m_parentRect = p->gameObject().GetComponent<RectTransform>();
    return m_parentRect.Get();
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// A parent 400 wide, anchors 0.25 to 0.75 and a size delta of -20 give w = 400 * 0.5 - 20 = 180;
// with pivot 0.5, x is -90.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const float w = parentRect.w * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x;
    const float h = parentRect.h * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y;
    return {-m_pivot.x * w, -m_pivot.y * h, w, h};
}

Vec2 RectTransform::size() const {
    const Rect r = rect();
    return {r.w, r.h};
}

// With parent x = -200 and w = 400, anchors 0 to 1 and pivot 0.25, the reference is -200 + 400 *
// 0.25 = -100.
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const float ax = m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x;
    const float ay = m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y;
    return {parentRect.x + parentRect.w * ax, parentRect.y + parentRect.h * ay};
}

void RectTransform::SyncFromTransform() const {
    if (!m_awake) return;
    const Vec2 local = transform().localPosition().xy();
    if (local == m_lastLocal) return;
    // Measured from the reference used at the last placement. A fresh one would mix a parent
    // resize that is not laid out yet into the move.
    m_anchoredPos = local - m_lastRef;
    m_lastLocal = local;
    m_movedOutside = true;
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    if (!m_awake) return;
    // Must come before the write below, which would otherwise undo a tween's move.
    SyncFromTransform();
    const Vec2 ref = AnchorReference(parentRect);
    const Vec2 local = ref + m_anchoredPos;
    Vec3 p = transform().localPosition();
    if (p.x != local.x || p.y != local.y) transform().SetLocalPosition({local.x, local.y, p.z});
    m_lastRef = ref;
    m_lastLocal = local;
    m_movedOutside = false;
}

void RectTransform::Changed() {
    UiLayoutMarks::Mark(*this);
    // A layout pass places what it changes itself.
    if (m_awake && !UiLayoutMarks::InPass()) ApplyLayout(ParentRect());
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == m_anchorMin) return;
    SyncFromTransform();
    m_anchorMin = v;
    Changed();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == m_anchorMax) return;
    SyncFromTransform();
    m_anchorMax = v;
    Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == m_anchorMin && max == m_anchorMax) return;
    SyncFromTransform();
    m_anchorMin = min;
    m_anchorMax = max;
    Changed();
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == m_pivot) return;
    SyncFromTransform();
    m_pivot = v;
    Changed();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == m_sizeDelta) return;
    SyncFromTransform();
    m_sizeDelta = v;
    Changed();
}

Vec2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return m_anchoredPos;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // An outside move is taken in first; ApplyLayout would otherwise read it back later and
    // overwrite v.
    SyncFromTransform();
    // Set ahead of the equality test, so that an explicit (0, 0) also wins over the transform in
    // Awake.
    if (!m_awake) m_anchoredSet = true;
    if (v == m_anchoredPos) return;
    m_anchoredPos = v;
    Changed();
}

Vec2 RectTransform::offsetMin() const {
    const Vec2 a = anchoredPosition();
    return {a.x - m_sizeDelta.x * m_pivot.x, a.y - m_sizeDelta.y * m_pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    const Vec2 a = anchoredPosition();
    return {a.x + m_sizeDelta.x * (1 - m_pivot.x), a.y + m_sizeDelta.y * (1 - m_pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right one. With size delta 100, pivot 0.5 and d
// = 10, the size becomes 90 and the position rises by 5, so the far edge stays at 5 + 45 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 d = v - offsetMin();
    const Vec2 a = anchoredPosition();
    SetSizeDelta(m_sizeDelta - d);
    SetAnchoredPosition({a.x + d.x * (1 - m_pivot.x), a.y + d.y * (1 - m_pivot.y)});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 d = v - offsetMax();
    const Vec2 a = anchoredPosition();
    SetSizeDelta(m_sizeDelta + d);
    SetAnchoredPosition({a.x + d.x * m_pivot.x, a.y + d.y * m_pivot.y});
}

// An axis other than 0 counts as y. For a size of 150 in a parent 400 wide with anchors 0 to 1,
// the size delta becomes -250.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect parent = ParentRect();
    Vec2 sd = m_sizeDelta;
    if (axis == 0)
        sd.x = size - parent.w * (m_anchorMax.x - m_anchorMin.x);
    else
        sd.y = size - parent.h * (m_anchorMax.y - m_anchorMin.y);
    SetSizeDelta(sd);
}

void RectTransform::ForceUpdate() {
    if (!m_awake) return;
    UiLayout::LayoutTree(gameObject(), ParentRect());
}

void RectTransform::GetWorldCorners(Vec2 corners[4]) const {
    const Rect r = rect();
    const Mat3 m = transform().WorldMatrix();
    corners[0] = m.Apply({r.x, r.y});
    corners[1] = m.Apply({r.x, r.yMax()});
    corners[2] = m.Apply({r.xMax(), r.yMax()});
    corners[3] = m.Apply({r.xMax(), r.y});
}

Rect RectTransform::WorldBounds() const {
    return TransformedBounds(transform().WorldMatrix(), rect());
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    return transform().InverseTransformPoint(screen);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    return rect().Contains(ScreenToLocal(screen));
}

}  // namespace eng
