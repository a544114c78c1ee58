/*
 * Holds the values in a sorted map, with an undo list for the open group. Write and Erase first
 * pass through Remember, and OnRollback replays what it noted. Neither refuses a change.
 */
#include "engine/storage/MemoryPrefStore.h"

namespace eng {

std::optional<std::string> MemoryPrefStore::Find(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefStore::Holds(const std::string& key, std::string_view value) const {
    auto it = m_values.find(key);
    return it != m_values.end() && it->second == value;
}

// Must run before the change, while the old value is still there. An absent key is noted as
// nullopt, which makes the rollback erase it; a key changed twice gets two entries.
void MemoryPrefStore::Remember(const std::string& key) {
    if (inTransaction()) m_undo.emplace_back(key, Find(key));
}

bool MemoryPrefStore::Write(const std::string& key, const std::string& value) {
    Remember(key);
    m_values[key] = value;
    return true;
}

bool MemoryPrefStore::Erase(const std::string& key) {
    Remember(key);
    m_values.erase(key);
    return true;
}

std::vector<std::string> MemoryPrefStore::AllKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& [k, v] : m_values) keys.push_back(k);
    return keys;
}

void MemoryPrefStore::OnRollback() {
    // Newest first, so a key changed twice ends at its value from before the group.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
        if (it->second)
            m_values[it->first] = *it->second;
        else
            m_values.erase(it->first);
    }
    m_undo.clear();
}

}  // namespace eng
