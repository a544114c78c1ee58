#pragma once
// One row of a table as the loader read it: column name to cell text, in header order,
// with where each cell came from so that a row class can report a cell it cannot convert.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/BigInteger.h"

struct MetaCell {
    std::string text;
    // Where the cell stands: table name, 1-based line and column (cell position).
    std::shared_ptr<const std::string> table;
    int line = 0;
    int column = 0;
};

class MetaRow {
  public:
    MetaRow() = default;
    MetaRow(std::shared_ptr<const std::string> table, int line)
        : m_table(std::move(table)), m_line(line) {}

    const std::string& table() const;
    int line() const { return m_line; }

    // Adds a column; a column already present keeps its first cell.
    void Add(std::string column, MetaCell cell);
    const std::vector<std::pair<std::string, MetaCell>>& cells() const { return m_cells; }
    const MetaCell* Find(std::string_view column) const;
    bool Has(std::string_view column) const { return Find(column) != nullptr; }

    // The cell of `column`; a missing column is a data error naming the row's line.
    const MetaCell& Cell(std::string_view column) const;
    const std::string& Text(std::string_view column) const { return Cell(column).text; }
    // Conversions of the cell types; a cell that does not convert is a data error naming
    // its table, line and column. Surrounding white space and a leading sign are allowed.
    int Int(std::string_view column) const;
    float Float(std::string_view column) const;
    BigInteger Big(std::string_view column) const;

    [[noreturn]] void Fail(std::string_view column, const std::string& problem) const;

  private:
    std::shared_ptr<const std::string> m_table;
    int m_line = 0;
    std::vector<std::pair<std::string, MetaCell>> m_cells;
};

// Conversions of a cell text, shared by the loader and the row classes; nullopt when the
// text is not of the form.
namespace MetaText {
std::optional<int> ParseInt(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
std::optional<BigInteger> ParseBig(std::string_view s);
}  // namespace MetaText
