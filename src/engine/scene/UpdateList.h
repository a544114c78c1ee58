#pragma once
// The components of one per-frame call (Update or LateUpdate) in their order, and beside
// it the ones that are due (started, active and enabled) in that same order, so a frame
// walks only the components it calls. A component keeps its place in the order while it
// is not due; removed ones leave a hole until the holes add up.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class UpdateList {
  public:
    // `which` picks the component's own fields for this list (one per list).
    explicit UpdateList(int which) : m_which(which) {}

    void Add(Component* c);
    void Remove(Component* c);
    // Called on every state change of a component, mostly with nothing to do: that case
    // stays inline.
    void SetDue(Component* c, bool due) {
        if (c->m_due[m_which] != due && Pos(c) != kNone) ChangeDue(c, due);
    }
    // Puts those of the given components (marked moving) that are in this list at the
    // back, in their order.
    void MoveToBack(const std::vector<Component*>& marked);
    // Lower execution order first; the order is kept otherwise.
    void SortByOrder();
    void CompactIfSparse() {
        if (m_holes * 4 > m_all.size()) Compact();
    }
    size_t dueCount() const { return m_due.size(); }

    // Calls `call` for each due component in order, among those placed before the walk
    // began: what joins or moves to the back meanwhile waits for the next walk. The state
    // is read as the walk reaches each one, so changes made by earlier calls count.
    template <class F>
    void Walk(F&& call) {
        WalkTo(uint32_t(m_all.size()), call);
    }
    // The same, and what joins during the walk is reached in the same walk.
    template <class F>
    void WalkAll(F&& call) {
        WalkTo(kNone, call);
    }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    template <class F>
    void WalkTo(uint32_t end, F& call) {
        m_walking = true;
        size_t i = 0;
        while (i < m_due.size()) {
            const auto [pos, c] = m_due[i];
            if (pos >= end) break;
            const uint64_t before = m_changes;
            call(c);
            i = m_changes == before ? i + 1 : FirstDueAfter(pos);
        }
        m_walking = false;
    }
    uint32_t& Pos(Component* c) const { return c->m_listPos[m_which]; }
    size_t FirstDueAfter(uint32_t pos) const;
    size_t FindDue(uint32_t pos) const;
    void ChangeDue(Component* c, bool due);
    void Compact();
    void Renumber();

    int m_which;
    std::vector<Component*> m_all;  // the order, with holes (null)
    size_t m_holes = 0;
    struct Due {
        uint32_t pos;  // the component's place in m_all, kept beside it for the searches
        Component* c;
    };
    std::vector<Due> m_due;  // sorted by pos
    uint64_t m_changes = 0;  // bumped whenever m_due changes
    bool m_walking = false;  // places stay put during a walk
    std::vector<Component*> m_moved;
};

}  // namespace eng
