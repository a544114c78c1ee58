#pragma once
// Components that put off writing the look of what they drive until it is drawn (a posed
// body: a headless frame nobody draws need not pose it) wait in the current context's list.
// The render system brings every one of them up to date before it draws anything.
#include <cstddef>
#include <vector>

namespace eng {

class IPendingLook {
  public:
    virtual ~IPendingLook() = default;
    // Writes the look that is owed. Called by the list, which has already let go of it.
    virtual void ApplyPendingLook() = 0;
};

class PendingLooks {
  public:
    static PendingLooks& Current();
    // The caller adds itself once per owed look and removes itself when it goes first.
    void Add(IPendingLook* p) { m_waiting.push_back(p); }
    void Remove(IPendingLook* p);
    void ApplyAll();
    size_t size() const { return m_waiting.size(); }

  private:
    std::vector<IPendingLook*> m_waiting;
    std::vector<IPendingLook*> m_applying;
};

}  // namespace eng
