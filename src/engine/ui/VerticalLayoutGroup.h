#pragma once
// Stacks the active children of its object from the top down, with padding and spacing. Each
// child's rectangle is anchored to the top-left corner and placed by the group; with "control child
// size" the group also sets the child's size from its layout sizes, and "force expand" hands out
// the spare room to the children. Run by the layout pass.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutInput.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class RectTransform;

class VerticalLayoutGroup : public Component, public ILayoutInput {
  public:
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool TakeLayoutChange() override;

    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    // What the group needs along an axis for its children, padding included.
    LayoutSizes CalcSizes(int axis);
    // Places the children inside `ownRect` (the object's own rectangle).
    void Apply(const Rect& ownRect);

  private:
    struct Child {
        RectTransform* rt;
        LayoutSizes sizes;
    };
    void Collect(int axis, std::vector<Child>& out);
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const {
        return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    }
    float StartOffset(int axis, float required, const Rect& ownRect) const;
    void Place(RectTransform& rt, int axis, float pos, float size, bool setSize);
    std::vector<Child> m_children;
    struct Fields {
        RectOffset padding;
        float spacing = 0;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        bool controlWidth = true, controlHeight = true;
        bool expandWidth = true, expandHeight = true;
        bool operator==(const Fields&) const = default;
    };
    Fields m_seen;
};

}  // namespace eng
