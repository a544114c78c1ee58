#pragma once
// A fatal fault of the shipped tables: where it is (table, line, column; 0 when the fault
// has no line or column of its own) and what is wrong. The game cannot start with one.
#include <stdexcept>
#include <string>

class MetaDataError : public std::runtime_error {
  public:
    MetaDataError(std::string table, int line, int column, const std::string& problem);

    const std::string& table() const { return m_table; }
    int line() const { return m_line; }
    int column() const { return m_column; }

  private:
    std::string m_table;
    int m_line;
    int m_column;
};
