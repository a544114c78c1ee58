#pragma once
// The "key = value" text shared by the built-in configuration and the language texts:
// one entry per line (a line ends at LF or CR), control characters at the start of a line
// skipped, "//" lines are comments, a line split at its first "=" with both sides trimmed.
// A line without "=", or with nothing before or after it, is ignored; a later key wins.
#include <map>
#include <string>
#include <string_view>

class KeyValueText {
  public:
    // With unescapeNewlines, each two-character "\n" in a value becomes a line break.
    static std::map<std::string, std::string> Parse(std::string_view text, bool unescapeNewlines);
};
