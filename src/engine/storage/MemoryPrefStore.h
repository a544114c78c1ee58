#pragma once
// A preference store held in memory only: tests, and the mirror that the file store
// answers its reads from. Rolling a transaction back restores the values it replaced.
#include <map>
#include <vector>

#include "engine/storage/IPrefStore.h"

namespace eng {

class MemoryPrefStore : public IPrefStore {
  public:
    std::optional<std::string> Find(const std::string& key) const override;
    bool Holds(const std::string& key, std::string_view value) const override;
    std::vector<std::string> AllKeys() const override;
    size_t size() const { return m_values.size(); }

  protected:
    bool Write(const std::string& key, const std::string& value) override;
    bool Erase(const std::string& key) override;
    bool OnBegin() override {
        m_undo.clear();
        return true;
    }
    bool OnCommit() override {
        m_undo.clear();
        return true;
    }
    void OnRollback() override;

  private:
    void Remember(const std::string& key);

    std::map<std::string, std::string> m_values;
    // Value of each key before its first change in the open transaction.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_undo;
};

}  // namespace eng
