#pragma once
// Characters as a reader sees them (extended grapheme clusters): "a" with eight combining
// accents is one, a flag is one. Counted by ICU's character break rules; invalid UTF-8
// bytes count as one character each.
#include <cstddef>
#include <functional>
#include <string_view>

namespace eng {

class Graphemes {
  public:
    static size_t Count(std::string_view utf8);
    // The first `n` characters of `utf8` (all of it when it has fewer).
    static std::string_view Prefix(std::string_view utf8, size_t n);
    // Calls `visit(character)` for each in order, stopping when it returns false.
    static void ForEach(std::string_view utf8, const std::function<bool(std::string_view)>& visit);
};

}  // namespace eng
