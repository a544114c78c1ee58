#pragma once
// Tells a canvas which of its subtrees a layout pass must visit. Every change the layout reads
// marks the rectangle it happened on, and the subtree that can feel it (the rectangle itself, or
// the nearest ancestor whose layout group or fitter reads its size) is laid out at the next
// layout; the rest of the tree keeps what the last pass gave it. Changes nobody reports (a
// transform moved by a tween, objects joining, leaving or reordering) are found when the layout
// starts. A pass that wrote something marks again what it wrote, so the pass after it sees the
// tree settle exactly as a pass over the whole tree would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class RectTransform;
class Transform;

// What the layout remembers on each rectangle.
struct LayoutMarks {
    bool changed = false;     // its own settings or parts changed
    bool dirty = false;       // its subtree is laid out at the next layout
    bool dirtyBelow = false;  // something below it is marked
    bool laidOut = false;
    Rect parentRect;  // the parent rectangle of its last layout
    // The tree as the last layout saw it: this object's subtree version, its child count, and
    // its parent and place among the siblings.
    uint64_t treeVersion = 0;
    size_t childCount = 0;
    const Transform* parent = nullptr;
    size_t siblingIndex = 0;
    int liveSlot = -1;  // index in the list of live rectangles, -1 when not in it

    // Laying it out again from `parentRectNow` would change nothing in its subtree.
    bool Settled(const Rect& parentRectNow) const {
        return laidOut && !changed && !dirty && !dirtyBelow && parentRect == parentRectNow;
    }
};

class UiLayoutMarks {
  public:
    // A change to `rt` that the layout reads: marked, and every canvas lays out again.
    static void Mark(RectTransform& rt);
    // The same for the rectangle of `go` (without one, only every canvas lays out again).
    static void Mark(GameObject& go);
    // The same, left for the next layout without asking for one.
    static void MarkQuietly(RectTransform& rt);
    // Marks what changed in the tree under `root` without telling (moved transforms, objects
    // that joined, left or moved among their siblings).
    static void FindUnreported(RectTransform& root);

    // Live (active) rectangles are checked for moves when a layout starts.
    static void SetLive(RectTransform& rt, bool live);
    // True while a layout pass writes: the pass places everything it touches itself.
    static bool InPass();
    // Counts the rectangles laid out so far (tests and benchmarks read it).
    static void CountLaidOut();
    static uint64_t RectsLaidOut();

    class PassScope {
      public:
        PassScope();
        ~PassScope();
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

      private:
        bool m_outer;
    };

  private:
    static void FindStructureChanges(RectTransform& rt);
};

}  // namespace eng
