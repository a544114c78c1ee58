#pragma once
// The few UTF-8 operations the interface needs: walking code points, counting them, cutting the
// last one off. Invalid bytes are skipped, never trusted.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Utf8 {
  public:
    // Decodes the code point at `pos` and advances `pos`; returns false at the end. An invalid
    // sequence yields U+FFFD and skips one byte.
    static bool Next(std::string_view s, size_t& pos, char32_t& cp);
    static void Append(std::string& out, char32_t cp);
    static size_t Length(std::string_view s);
    // Removes the last code point (a no-op on empty text).
    static void PopBack(std::string& s);
    // East Asian wide characters: line breaks may fall between any two of them.
    static bool IsWide(char32_t cp);
};

}  // namespace eng
