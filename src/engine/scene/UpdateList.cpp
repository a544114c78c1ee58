/*
 * Keeps components in slot order in m_all and, sorted by slot, the ones now due in m_due. Pos(c)
 * ties a component to its slot, so its due entry is found by binary search. Removing and moving
 * leave null slots until Compact closes them, and m_changes goes up when the due list or its
 * positions change.
 */
#include "engine/scene/UpdateList.h"

#include <algorithm>

namespace eng {

void UpdateList::Add(Component* c) {
    Pos(c) = uint32_t(m_all.size());
    m_all.push_back(c);
}

void UpdateList::Remove(Component* c) {
    const uint32_t pos = Pos(c);
    if (pos == kNone) return;
    // Looks up the due entry by slot, so it must come before Pos is cleared.
    SetDue(c, false);
    m_all[pos] = nullptr;
    m_holes++;
    Pos(c) = kNone;
}

size_t UpdateList::FirstDueAfter(uint32_t pos) const {
    auto it = std::upper_bound(m_due.begin(), m_due.end(), pos,
                               [](uint32_t p, const Due& d) { return p < d.pos; });
    return size_t(it - m_due.begin());
}

// With due slots 2, 5 and 9, slot 5 gives index 1 and the absent slot 6 gives 2, the place to
// insert it.
size_t UpdateList::FindDue(uint32_t pos) const {
    auto it = std::lower_bound(m_due.begin(), m_due.end(), pos,
                               [](const Due& d, uint32_t p) { return d.pos < p; });
    return size_t(it - m_due.begin());
}

// Expects a real change of state: a second insert would duplicate the entry, and erasing an absent
// one would hit its neighbour.
void UpdateList::ChangeDue(Component* c, bool due) {
    const uint32_t pos = Pos(c);
    c->m_due[m_which] = due;
    const size_t at = FindDue(pos);
    if (due)
        m_due.insert(m_due.begin() + ptrdiff_t(at), Due{pos, c});
    else
        m_due.erase(m_due.begin() + ptrdiff_t(at));
    m_changes++;
}

void UpdateList::MoveToBack(const std::vector<Component*>& marked) {
    m_moved.clear();
    for (Component* c : marked)
        if (Pos(c) != kNone) m_moved.push_back(c);
    if (m_moved.empty()) return;
    // Slot order decides, not the order of the argument: moving C and B in A B C D gives A D B C.
    std::sort(m_moved.begin(), m_moved.end(),
              [this](Component* a, Component* b) { return Pos(a) < Pos(b); });
    // The due ones among them keep their order and land past every other due one.
    m_due.erase(
        std::remove_if(m_due.begin(), m_due.end(), [](const Due& d) { return d.c->m_moving; }),
        m_due.end());
    for (Component* c : m_moved) {
        m_all[Pos(c)] = nullptr;
        m_holes++;
        Pos(c) = uint32_t(m_all.size());
        m_all.push_back(c);
        if (c->m_due[m_which]) m_due.push_back({Pos(c), c});
    }
    m_changes++;
}

void UpdateList::SortByOrder() {
    Compact();
    std::stable_sort(m_all.begin(), m_all.end(), [](Component* a, Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    Renumber();
    std::sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) { return a.pos < b.pos; });
    m_changes++;
}

void UpdateList::Compact() {
    // Slots must not shift under a running walk, so the holes then wait for a later call.
    if (m_holes == 0 || m_walking) return;
    m_all.erase(std::remove(m_all.begin(), m_all.end(), nullptr), m_all.end());
    m_holes = 0;
    Renumber();  // the relative order is unchanged, so m_due stays sorted
    m_changes++;
}

void UpdateList::Renumber() {
    for (size_t i = 0; i < m_all.size(); ++i) Pos(m_all[i]) = uint32_t(i);
    for (Due& d : m_due) d.pos = Pos(d.c);
}

}  // namespace eng
