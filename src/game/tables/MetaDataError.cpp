/*
 * Formats a table position and a problem into the exception text, leaving out a line or column of
 * 0.
 */
#include "game/tables/MetaDataError.h"

#include <fmt/format.h>

namespace {

std::string Describe(const std::string& table, int line, int column, const std::string& problem) {
    std::string where = fmt::format("table \"{}\"", table);
    if (line > 0) where += fmt::format(" line {}", line);
    if (column > 0) where += fmt::format(" column {}", column);
    return where + ": " + problem;
}

}  // namespace

// The base is built first, so Describe reads the table name before it is moved from.
MetaDataError::MetaDataError(std::string table, int line, int column, const std::string& problem)
    : std::runtime_error(Describe(table, line, column, problem)),
      m_table(std::move(table)),
      m_line(line),
      m_column(column) {}
