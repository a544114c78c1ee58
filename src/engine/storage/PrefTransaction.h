#pragma once
// Groups the sets made during its lifetime into one commit. Leaving the scope normally
// commits; leaving it by an exception rolls every set of the group back, so a step that
// changes several keys is saved whole or not at all.
#include <exception>

#include "engine/storage/IPrefStore.h"

namespace eng {

class PrefTransaction {
  public:
    explicit PrefTransaction(IPrefStore& store)
        : m_store(store), m_exceptions(std::uncaught_exceptions()) {
        m_store.BeginTransaction();
    }
    ~PrefTransaction() { m_store.EndTransaction(std::uncaught_exceptions() <= m_exceptions); }
    PrefTransaction(const PrefTransaction&) = delete;
    PrefTransaction& operator=(const PrefTransaction&) = delete;

  private:
    IPrefStore& m_store;
    int m_exceptions;
};

}  // namespace eng
