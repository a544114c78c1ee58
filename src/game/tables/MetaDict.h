#pragma once
// An ordered dictionary from row id to row: iteration follows the table's row order, lookup
// is by id. A missing id asked for with `at` is a data error naming the table.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/tables/MetaDataError.h"

template <class T>
class MetaDict {
  public:
    using value_type = std::pair<int, T>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    MetaDict() = default;
    explicit MetaDict(std::string table) : m_table(std::move(table)) {}

    // The table the rows come from, for messages.
    const std::string& table() const { return m_table; }
    void setTable(std::string table) { m_table = std::move(table); }

    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    bool contains(int id) const { return m_index.count(id) != 0; }

    const T* find(int id) const {
        auto it = m_index.find(id);
        return it == m_index.end() ? nullptr : &m_rows[it->second].second;
    }
    const T& at(int id) const {
        if (const T* row = find(id)) return *row;
        throw MetaDataError(m_table, 0, 0, "no row with id " + std::to_string(id));
    }

    // False, and nothing changes, when the id is already there.
    bool insert(int id, T row) {
        if (!m_index.emplace(id, m_rows.size()).second) return false;
        m_rows.emplace_back(id, std::move(row));
        return true;
    }
    void clear() {
        m_rows.clear();
        m_index.clear();
    }
    void reserve(size_t n) {
        m_rows.reserve(n);
        m_index.reserve(n);
    }

    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }
    const value_type& front() const { return m_rows.front(); }
    const value_type& back() const { return m_rows.back(); }

  private:
    std::string m_table;
    std::vector<value_type> m_rows;
    std::unordered_map<int, size_t> m_index;
};
