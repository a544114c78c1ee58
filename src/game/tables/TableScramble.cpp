/*
 * XORs UTF-8 text with a repeating eight-byte key while counting positions in UTF-16 units. The
 * short simplecode takes its key from the settings through key() and KeyFromText, then hands over
 * to the long one, which decodes a code point, scrambles it and appends it until the input ends.
 * Bad input stops the work with an exception, so no partial result is returned.
 */
#include "game/tables/TableScramble.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Settings.h"
#include "engine/ui/Utf8.h"

namespace {

constexpr const char* kKeySetting = "tables.key";

// The code point starting at `i`, advancing `i`; throws on a malformed sequence.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int len = lead < 0x80           ? 1
              : (lead >> 5) == 0x6  ? 2
              : (lead >> 4) == 0xe  ? 3
              : (lead >> 3) == 0x1e ? 4
                                    : 0;
    // Length 0 means a stray continuation byte or a lead of 0xf8 and above. The size test keeps
    // the loop below from reading past the end.
    if (len == 0 || i + size_t(len) > s.size())
        throw std::invalid_argument(fmt::format("not UTF-8 text at byte {}", i));
    // Strips the length marker from the lead: the mask is 0x1f for two bytes, 0x0f for three and
    // 0x07 for four.
    char32_t cp = len == 1 ? lead : lead & (0x7f >> len);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((c & 0xc0) != 0x80)
            throw std::invalid_argument(fmt::format("not UTF-8 text at byte {}", i));
        cp = (cp << 6) | (c & 0x3f);
    }
    // Smallest code point allowed for each length, indexed by length. It rejects overlong forms:
    // C0 80 decodes to 0, which is below 0x80.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        throw std::invalid_argument(fmt::format("not UTF-8 text at byte {}", i));
    i += size_t(len);
    return cp;
}

}  // namespace

TableScramble::Key TableScramble::KeyFromText(std::string_view text) {
    if (text.size() != KeySize)
        throw eng::SettingsError(fmt::format("settings.ini: \"{}\" must be {} bytes, it has {}",
                                             kKeySetting, KeySize, text.size()));
    Key key{};
    for (size_t i = 0; i < KeySize; ++i) key[i] = static_cast<unsigned char>(text[i]);
    return key;
}

TableScramble::Key TableScramble::key() {
    if (!eng::Settings::loaded()) eng::Settings::Load();
    return KeyFromText(eng::Settings::Require(kKeySetting));
}

std::string TableScramble::simplecode(std::string_view original) {
    return simplecode(original, key());
}

std::string TableScramble::simplecode(std::string_view original, const Key& key) {
    std::string out;
    out.reserve(original.size());
    size_t unit = 0;  // UTF-16 code units so far
    for (size_t i = 0; i < original.size();) {
        const char32_t cp = NextCodePoint(original, i);
        if (cp < 0x10000) {
            // A key byte reaches only the low eight bits, so a unit outside the surrogate range
            // cannot move into it.
            eng::Utf8::Append(out, cp ^ key[unit++ % KeySize]);
            continue;
        }
        // A surrogate pair: each half keeps its high byte, so the pair stays a pair.
        char32_t hi = 0xd800 + ((cp - 0x10000) >> 10);
        // For U+1F600 the offset is 0xf600, giving hi 0xd83d and lo 0xde00. A pair uses up two key
        // positions.
        char32_t lo = 0xdc00 + ((cp - 0x10000) & 0x3ff);
        hi ^= key[unit++ % KeySize];
        lo ^= key[unit++ % KeySize];
        eng::Utf8::Append(out, 0x10000 + ((hi - 0xd800) << 10) + (lo - 0xdc00));
    }
    return out;
}
