#pragma once
// The layout pass: walks an object tree top-down, places every rectangle against its parent's, lets
// content size fitters size their object and layout groups place their children. Also answers how
// big an object would like to be (its layout sizes).
#include "engine/core/Math.h"

namespace eng {

class Component;
class GameObject;
class ILayoutInput;
class RectTransform;

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
    // False when nothing on the object says how big it wants to be (no layout group, text or layout
    // element): a layout group then leaves its size alone.
    bool known = false;
};

class UiLayout {
  public:
    // Lays out `go` from its parent's rectangle, then everything below it. Inactive objects are
    // skipped (they are laid out once active).
    static void LayoutTree(GameObject& go, const Rect& parentRect);
    // Lays out under `root` what changed since its last layout: the result is the same as
    // LayoutTree's, without visiting the subtrees it would leave as they are.
    static void LayoutChanges(RectTransform& root, const Rect& parentRect);
    // The sizes `go` asks for along axis 0 (width) or 1 (height).
    static LayoutSizes GetSizes(GameObject& go, int axis);
    // Whether a layout group should leave `go` out (inactive or marked to ignore layout).
    static bool IgnoresLayout(GameObject& go);

    // Has `input` (a part of `owner`) asked whether it changed before every layout decision,
    // for as long as `owner` lives.
    static void Watch(Component& owner, ILayoutInput& input);
    // True when a watched input changed since the last poll; its object is marked then, so
    // every canvas lays out again.
    static bool PollInputs();
};

}  // namespace eng
