#pragma once
// Groups the sets made during its lifetime into one commit. Commit() ends the group and
// says whether it landed; leaving the scope without it commits, and leaving it by an
// exception rolls every set of the group back, so a step that changes several keys is saved
// whole or not at all.
#include <exception>

#include "engine/storage/IPrefStore.h"

namespace eng {

class PrefTransaction {
  public:
    explicit PrefTransaction(IPrefStore& store)
        : m_store(store), m_exceptions(std::uncaught_exceptions()) {
        m_store.BeginTransaction();
    }
    ~PrefTransaction() {
        if (!m_ended) m_store.EndTransaction(std::uncaught_exceptions() <= m_exceptions);
    }
    // True when the group landed (an inner group: when nothing of it was refused so far).
    bool Commit() {
        if (m_ended) return m_landed;
        m_ended = true;
        m_landed = m_store.EndTransaction(true);
        return m_landed;
    }
    PrefTransaction(const PrefTransaction&) = delete;
    PrefTransaction& operator=(const PrefTransaction&) = delete;

  private:
    IPrefStore& m_store;
    int m_exceptions;
    bool m_ended = false;
    bool m_landed = false;
};

}  // namespace eng
