#pragma once
// What a player name may hold: text without control, format or bidi control characters
// (zero-width spaces, byte-order marks, direction overrides and isolates), at most
// kMaxLength characters as they show (a letter with its accents is one), and at least
// kMinLength of them visible (not white space of any kind, nor a blank filler).
#include <cstddef>
#include <string>
#include <string_view>

class PlayerName {
  public:
    static constexpr int kMinLength = 3, kMaxLength = 16;  // characters

    // Drops what a name may not hold and cuts it to kMaxLength.
    static std::string Clean(std::string_view typed);
    // The characters of a cleaned name that show: white space of any width is not counted.
    static size_t VisibleLength(std::string_view name);
    static bool LongEnough(std::string_view name) {
        return VisibleLength(name) >= size_t(kMinLength);
    }
};
