#pragma once
// The save as one text file the player can carry to another machine. The file holds a
// version line, the count of rows, every row of the preference store as it is stored
// (keys and values still enciphered) in Base64, and a SHA-256 checksum of all that comes
// before it:
//
//   idle-ramparts-save 1
//   rows 2
//   <key in Base64> <value in Base64>
//   ...
//   sha256 <64 hex digits>
//
// Parse checks the whole file before anything uses it and names the reason for a refusal:
// empty, too large, not a save, a newer format, truncated, damaged, or enciphered with
// another pass phrase.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SaveArchive {
  public:
    using Rows = std::vector<std::pair<std::string, std::string>>;

    static constexpr int kVersion = 1;
    static constexpr const char* kMagic = "idle-ramparts-save";
    // A late-game save is a few kilobytes; anything far above is not one.
    static constexpr size_t kMaxBytes = 4u << 20;

    static std::string Write(const Rows& rows);
    // The rows of a whole file; nullopt with the reason in `why` when it is refused.
    static std::optional<Rows> Parse(std::string_view text, std::string* why);
    // Lower-case hex SHA-256 of `bytes`.
    static std::string Sha256Hex(std::string_view bytes);
};
