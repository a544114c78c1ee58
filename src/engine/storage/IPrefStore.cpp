/*
 * Builds the shared lookups on Find and counts nested transactions, so that OnBegin runs when the
 * depth leaves 0 and OnCommit or OnRollback when it returns there.
 */
#include "engine/storage/IPrefStore.h"

namespace eng {

std::string IPrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto v = Find(key);
    return v ? *v : defaultValue;
}

bool IPrefStore::Holds(const std::string& key, std::string_view value) const {
    auto v = Find(key);
    return v && *v == value;
}

// Inside an already open transaction, a failure here marks the outer group for rollback too, even
// if the caller catches the exception. For a repeated key the last row wins.
void IPrefStore::ReplaceAll(const std::vector<std::pair<std::string, std::string>>& rows) {
    BeginTransaction();
    try {
        for (const auto& key : AllKeys()) DeleteKey(key);
        for (const auto& [key, value] : rows) SetString(key, value);
    } catch (...) {
        EndTransaction(false);
        throw;
    }
    EndTransaction(true);
}

void IPrefStore::BeginTransaction() {
    if (m_depth++ == 0) {
        m_abort = false;
        OnBegin();
    }
}

void IPrefStore::EndTransaction(bool commit) {
    if (m_depth == 0) return;
    if (!commit) m_abort = true;
    if (--m_depth > 0) return;
    if (m_abort)
        OnRollback();
    else
        OnCommit();
    m_abort = false;
}

}  // namespace eng
