#pragma once
// The rectangle of an interface object, laid out against its parent's rectangle: anchors (fractions
// of the parent) that the rectangle's edges follow, a pivot (the fraction of the own rectangle that
// sits at the object's position) and a size delta added to the anchored span. The anchored position
// is the pivot's offset from the anchor reference point.
//
// The object's Transform local position is kept in step: setting the anchored position moves the
// transform, and a tween that moves the transform directly is read back as a new anchored position.
// When the parent's size changes the anchored position is kept. Lives as long as its object; every
// object under a canvas carries one.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLayoutMarks.h"
#include "engine/ui/UiParts.h"

namespace eng {

class RectTransform : public Component {
  public:
    const char* TypeName() const override { return "RectTransform"; }
    void Awake() override;
    // Showing or hiding an object changes what its parent's layout holds.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The object's RectTransform, added when missing.
    static RectTransform& Ensure(GameObject& go);

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return m_pivot; }
    void SetPivot(Vec2 v);
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 v);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    // Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Makes the rectangle `size` long along axis 0 (x) or 1 (y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in the object's local space (the pivot at the origin).
    Rect rect() const { return RectIn(ParentRect()); }
    Vec2 size() const;
    // Lays out this rectangle from its parent's now (position written to the transform), and
    // everything below it.
    void ForceUpdate();

    // Corners in world (screen) space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 corners[4]) const;
    // The axis-aligned bounds of the world corners.
    Rect WorldBounds() const;
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    RectTransform* parentRectTransform() const;
    // The parent's rectangle in the parent's local space; empty without a parent rectangle.
    Rect ParentRect() const;

    // --- used by the layout pass, which hands the parent's rectangle down ---
    Rect RectIn(const Rect& parentRect) const;
    void ApplyLayout(const Rect& parentRect);
    UiParts& parts() { return m_parts; }
    const UiParts& parts() const { return m_parts; }
    LayoutMarks& layoutMarks() { return m_marks; }
    bool awake() const { return m_awake; }
    // True when someone else moved this object's transform `t` since the layout last placed it.
    bool MovedOutside(const Transform& t) const {
        return m_awake && (m_movedOutside || t.localPosition().xy() != m_lastLocal);
    }
    bool MovedOutside() const { return MovedOutside(transform()); }

  private:
    Vec2 AnchorReference(const Rect& parentRect) const;
    void SyncFromTransform() const;
    void Changed();

    Vec2 m_anchorMin{0.5f, 0.5f}, m_anchorMax{0.5f, 0.5f}, m_pivot{0.5f, 0.5f};
    Vec2 m_sizeDelta{100, 100};
    // The anchored position, and what was last written to the transform, so that a move of the
    // transform by someone else can be told apart from our own.
    mutable Vec2 m_anchoredPos, m_lastRef, m_lastLocal;
    UiParts m_parts;
    LayoutMarks m_marks;
    mutable const Transform* m_parentTransform = nullptr;
    mutable Handle<RectTransform> m_parentRect;
    bool m_awake = false;
    bool m_anchoredSet = false;           // given before Awake: it wins over the transform
    mutable bool m_movedOutside = false;  // the anchored position was read back from a move
};

}  // namespace eng
