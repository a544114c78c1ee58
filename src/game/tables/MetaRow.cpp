/*
 * Looks up the cells of one table row and converts their text, reporting a bad cell as a
 * MetaDataError that carries its place. The MetaText parsers answer nullopt for text they refuse.
 * Int, Float and Big fetch the cell through Cell, parse it, and hand a refusal to Fail, which
 * throws and so needs no return after it.
 */
#include "game/tables/MetaRow.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/core/Trim.h"
#include "game/tables/MetaDataError.h"

namespace {

const std::string kNoTable = "?";

// Drops one leading "+" (from_chars and the big parser take only "-").
std::string_view WithoutPlus(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // "+-5" has two signs: the empty view makes the parsers refuse it instead of reading -5.
        if (!s.empty() && s.front() == '-') return {};
    }
    return s;
}

}  // namespace

namespace MetaText {

std::optional<int> ParseInt(std::string_view s) {
    s = WithoutPlus(eng::Trim(s));
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used: "12x" stops at the x and "1.5" at the point, so both are
    // refused, as is a number too large for int.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = WithoutPlus(eng::Trim(s));
    if (s.empty()) return std::nullopt;
    // Only digits, one point, a sign and an exponent: no "inf", "nan" or hex forms.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<BigInteger> ParseBig(std::string_view s) {
    s = WithoutPlus(eng::Trim(s));
    if (s.empty()) return std::nullopt;
    return BigInteger::TryParse(s);
}

}  // namespace MetaText

const std::string& MetaRow::table() const {
    return m_table ? *m_table : kNoTable;
}

void MetaRow::Add(std::string column, MetaCell cell) {
    // Adding can move the vector's storage, so a pointer from Find or a reference from Cell must
    // not be kept across it.
    if (Find(column)) return;
    m_cells.emplace_back(std::move(column), std::move(cell));
}

const MetaCell* MetaRow::Find(std::string_view column) const {
    // Rows have a handful of columns: a scan beats hashing.
    for (const auto& [name, cell] : m_cells)
        if (name == column) return &cell;
    return nullptr;
}

const MetaCell& MetaRow::Cell(std::string_view column) const {
    if (const MetaCell* cell = Find(column)) return *cell;
    throw MetaDataError(table(), m_line, 0, fmt::format("the row has no column \"{}\"", column));
}

void MetaRow::Fail(std::string_view column, const std::string& problem) const {
    // Throws the missing-column error instead when the row has no such column.
    const MetaCell& cell = Cell(column);
    // The cell's own table name wins; the row's stands in when the cell has none.
    throw MetaDataError(cell.table ? *cell.table : table(), cell.line, cell.column,
                        fmt::format("column \"{}\", cell \"{}\": {}", column, cell.text, problem));
}

int MetaRow::Int(std::string_view column) const {
    const MetaCell& cell = Cell(column);
    if (auto v = MetaText::ParseInt(cell.text)) return *v;
    Fail(column, "not an integer");
}

float MetaRow::Float(std::string_view column) const {
    const MetaCell& cell = Cell(column);
    if (auto v = MetaText::ParseFloat(cell.text)) return *v;
    Fail(column, "not a decimal number");
}

BigInteger MetaRow::Big(std::string_view column) const {
    const MetaCell& cell = Cell(column);
    if (auto v = MetaText::ParseBig(cell.text)) return *v;
    Fail(column, "not a decimal integer");
}
