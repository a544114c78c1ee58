/*
 * Turns a JSON object of starting progress into calls on the GameData and UserData setters, in two
 * phases. ReadPreset checks each key and value and, for each accepted one, stores a closure that
 * holds the final value. ApplyPreset loads the text, lets ReadPreset finish, and then runs the
 * closures in turn. Because a bad value throws during the first phase, a refused preset leaves the
 * game state as it was.
 */
#include "app/Preset.h"

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/InputFile.h"
#include "game/core/BigInteger.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"

namespace app {

std::vector<std::function<void()>> ReadPreset(const std::string& text, const std::string& file) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw PresetError("preset '" + file + "': " + e.what());
    }
    // Valid JSON can still be an array or a bare number, and the loop over named keys below needs
    // an object.
    if (!j.is_object()) throw PresetError("preset '" + file + "': expected a JSON object");
    // Builds the error without throwing it, so each caller writes "throw bad(...)" and its control
    // flow visibly ends there.
    auto bad = [&](const std::string& key, const std::string& why) {
        return PresetError("preset '" + file + "': " + key + ": " + why);
    };
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    // Refuses fractions, even 3.0, since the parser stores those as floating point. The unsigned
    // test must come before the signed read: 18446744073709551615 would otherwise turn into -1,
    // which a grid cell accepts. hi must not be negative, because that test casts it to unsigned.
    // Callers keep both bounds within int, so the final cast loses nothing.
    auto integer = [&](const std::string& key, const nlohmann::json& v, long long lo,
                       long long hi) {
        if (!v.is_number_integer()) throw bad(key, "expected a whole number");
        // Unsigned values past the signed range are refused as well.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > (unsigned long long)hi)
            throw bad(key, fmt::format("expected {} to {}", lo, hi));
        const long long n = v.get<long long>();
        if (n < lo || n > hi) throw bad(key, fmt::format("expected {} to {}", lo, hi));
        return int(n);
    };
    // Collects pairs in a vector, so "7" and "07" give two entries for level 7 and both get
    // written.
    auto perLevel = [&](const std::string& key, const nlohmann::json& v, int cap) {
        if (!v.is_object()) throw bad(key, "expected an object of defender level to count");
        std::vector<std::pair<int, int>> counts;
        for (auto& [level, n] : v.items()) {
            int id = 0;
            try {
                size_t used = 0;
                id = std::stoi(level, &used);
                // stoi stops at the first character it can't use, so "12abc" yields 12 with used
                // at 2. Comparing with the full length refuses it, and the throw lands in the
                // catch below with the same message as text that has no number.
                if (used != level.size()) throw std::invalid_argument(level);
            } catch (const std::exception&) {
                throw bad(key, "'" + level + "' is not a defender level");
            }
            if (id < 1 || id > GameConstance::maxLevel)
                throw bad(key, fmt::format("defender levels are 1 to {}", GameConstance::maxLevel));
            // The joined key makes the message point at the entry, as in "defenderNum.5".
            counts.emplace_back(id, integer(key + "." + level, n, 0, cap));
        }
        return counts;
    };

    // Every value is read and checked before anything is written.
    std::vector<std::function<void()>> writes;
    for (auto& [key, v] : j.items()) {
        if (key == "coins") {
            // Coins can exceed 64 bits, so they skip the integer helper and go through digits. A
            // bare number past the 64-bit range is parsed as floating point and refused here; such
            // an amount has to be quoted.
            const std::string digits = v.is_string()           ? v.get<std::string>()
                                       : v.is_number_integer() ? v.dump()
                                                               : "";
            auto amount = BigInteger::TryParse(digits);
            if (!amount) throw bad(key, "expected a decimal amount");
            if (amount->Sign() < 0) throw bad(key, "expected an amount of at least 0");
            writes.push_back([a = *amount] { GameData::setCoin(a); });
        } else if (key == "gems") {
            const int n = integer(key, v, 0, kIntMax);
            writes.push_back([n] { UserData::setUserGem(n); });
        } else if (key == "level") {
            const int n = integer(key, v, 1, GameConstance::maxLevel);
            // A level also restarts at wave 1, so a wave already in the state isn't carried into
            // it.
            writes.push_back([n] {
                GameData::setLevel(n);
                GameData::setWave(1);
            });
        } else if (key == "grid") {
            // The length must match exactly, which guarantees that the loop finds an element for
            // each index.
            if (!v.is_array() || v.size() != size_t(GameConstance::gridCount))
                throw bad(key, "expected 12 cell values");
            for (int i = 0; i < GameConstance::gridCount; ++i) {
                const int cell = integer(fmt::format("{}[{}]", key, i), v[size_t(i)], -1,
                                         GameConstance::maxLevel);
                writes.push_back([i, cell] { GameData::setGridDefenderId(i, cell); });
            }
        } else if (key == "maxDefenderId") {
            const int n = integer(key, v, 1, GameConstance::maxLevel);
            writes.push_back([n] { GameData::setMaxDefenderId(n); });
        } else if (key == "noviceGuideId") {
            const int n = integer(key, v, -1, 8);
            writes.push_back([n] { GameData::setNoviceGuideID(n); });
        } else if (key == "defenderNum") {
            for (const auto& c : perLevel(key, v, int(kIntMax)))
                writes.push_back([c] { GameData::setDefenderNum(c.first, c.second); });
        } else if (key == "buyDefenderNum") {
            // Same shape as defenderNum, but the count is capped by the game's purchase limit
            // instead of the int range.
            for (const auto& c : perLevel(key, v, GameData::maxBuyDefenderNum))
                writes.push_back([c] { GameData::setBuyDefenderNum(c.first, c.second); });
        } else if (key == "lootSeconds") {
            const int n = integer(key, v, 0, kIntMax);
            writes.push_back([n] { UserData::setUserLootTimes(n); });
        } else {
            // An unknown key is an error, so a misspelled one can't be silently ignored.
            throw bad(key,
                      "unknown preset value (known: coins, gems, level, grid, maxDefenderId, "
                      "noviceGuideId, defenderNum, buyDefenderNum, lootSeconds)");
        }
    }
    return writes;
}

void ApplyPreset(const std::string& file) {
    std::string text;
    switch (InputFile::Read(file, text)) {
        case InputFile::Result::Ok:
            break;
        case InputFile::Result::Unreadable:
            throw PresetError("cannot read the preset '" + file + "'");
        case InputFile::Result::TooLarge:
            throw PresetError(
                fmt::format("the preset '{}' is larger than {} bytes", file, InputFile::kMaxBytes));
    }
    // ReadPreset returns before the first write runs, so its exceptions can't leave a half-applied
    // preset.
    for (auto& write : ReadPreset(text, file)) write();
}

}  // namespace app
