#pragma once
// The one rule for white space around a text, shared by every reader of settings, tables,
// language texts and saved values: ASCII space, tab, line feed, carriage return, vertical
// tab and form feed. Other bytes (a UTF-8 no-break space) are content.
#include <string_view>

namespace eng {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// `s` without white space at either end; a view into `s`.
constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace eng
