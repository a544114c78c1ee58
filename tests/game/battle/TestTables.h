#pragma once
// The shipped tables with a few rows changed so the tests can state exact outcomes: id 2
// costs 1000, ids 2 to 4 always trigger their skill, and a best level of 1 drops levels 3
// or 4 automatically.
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace battletest {

// Replaces cell `col` of the row whose id is `id` in a plain table.
inline std::string SetCell(const std::string& table, int id, size_t col, const std::string& value) {
    std::istringstream in(table);
    std::string line, out;
    const std::string prefix = std::to_string(id) + ",";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) {
            std::vector<std::string> cells;
            std::stringstream ss(line);
            for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
            cells.at(col) = value;
            line.clear();
            for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
        }
        out += line + "\n";
    }
    return out;
}

// From the shipped sources of the defender and airdrop tables.
inline std::map<std::string, std::string> TestTables(std::string defender,
                                                     const std::string& airdropSource) {
    defender = SetCell(defender, 2, 5, "1000");   // price
    defender = SetCell(defender, 2, 3, "1|100");  // slow, always
    defender = SetCell(defender, 3, 3, "2|100");  // double hit, always
    defender = SetCell(defender, 4, 3, "3|100");  // freeze, always
    std::string airdrop = SetCell(airdropSource, 1, 1, "3");
    airdrop = SetCell(airdrop, 1, 2, "4");
    return {{"defender", defender}, {"airdrop", airdrop}};
}

}  // namespace battletest
