#pragma once
// The scrambling of the shipped tables: every UTF-16 code unit of the text, counted from
// its start with line breaks included, is XORed with key byte (index mod 8). Only the low
// eight bits of a unit change, so the result is again valid text and the same operation
// unscrambles it. The key is the deployment setting "tables.key" (8 bytes); the build's
// scrambler and the loader must agree on it.
#include <array>
#include <string>
#include <string_view>

class TableScramble {
  public:
    static constexpr size_t KeySize = 8;
    using Key = std::array<unsigned char, KeySize>;

    // The key of the settings (loading the shipped settings when the run has none yet).
    // Throws eng::SettingsError when it is missing or not 8 bytes long.
    static Key key();
    // A key from its 8-byte text; throws eng::SettingsError otherwise.
    static Key KeyFromText(std::string_view text);

    // UTF-8 in, UTF-8 out. Throws std::invalid_argument naming the byte offset when the
    // input is not UTF-8.
    static std::string simplecode(std::string_view original);
    static std::string simplecode(std::string_view original, const Key& key);
};
