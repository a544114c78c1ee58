#pragma once
// --preset: progress written through the game's own setters before the battle starts, for
// tests, balance runs and trying a late level. A JSON object with any of: coins (decimal
// text or whole number, at least 0), gems (0 to 2147483647), level (1 to 120), grid (12
// cells, -1 locked, 0 empty, else a defender level), maxDefenderId (1 to 120),
// noviceGuideId (-1 to 8), defenderNum and buyDefenderNum (objects of defender level to
// count; purchases up to GameData::maxBuyDefenderNum), lootSeconds (seconds of triple loot
// left, 0 to 2147483647).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

class PresetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads and checks a preset's text; the writes it makes, in file order. Throws PresetError.
std::vector<std::function<void()>> ReadPreset(const std::string& text, const std::string& file);
// Checks the whole file first, then writes it; throws PresetError naming the file and the
// key, and writes nothing, when a value is missing, of the wrong kind or out of range.
void ApplyPreset(const std::string& file);

}  // namespace app
