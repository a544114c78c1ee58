#include "engine/render/PendingLooks.h"

#include <algorithm>

#include "engine/core/Context.h"

namespace eng {

PendingLooks& PendingLooks::Current() {
    return Context::Current().Get<PendingLooks>();
}

void PendingLooks::Remove(IPendingLook* p) {
    std::erase(m_waiting, p);
    std::replace(m_applying.begin(), m_applying.end(), p, static_cast<IPendingLook*>(nullptr));
}

void PendingLooks::ApplyAll() {
    // Swapped out first: a look applied may owe another (and add itself again).
    m_applying.swap(m_waiting);
    for (IPendingLook* p : m_applying)
        if (p) p->ApplyPendingLook();
    m_applying.clear();
}

}  // namespace eng
