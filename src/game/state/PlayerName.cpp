#include "game/state/PlayerName.h"

#include "engine/ui/Graphemes.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"

namespace {

// Format characters (Unicode category Cf) a name can carry: soft hyphen, Arabic letter
// mark, Mongolian vowel separator, zero-width and direction marks, bidi embeddings,
// overrides and isolates, invisible operators, the byte-order mark, interlinear
// annotation, and tag characters.
bool IsFormat(char32_t c) {
    return c == 0x00AD || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

// White space of every width, and the fillers and blanks that show as nothing.
bool IsSpace(char32_t c) {
    return c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0x115F ||
           c == 0x1160 || c == 0x2800 || c == 0x3164 || c == 0xFFA0 || (c >= 0x09 && c <= 0x0D);
}

bool ShowsSomething(std::string_view character) {
    size_t pos = 0;
    char32_t cp;
    while (eng::Utf8::Next(character, pos, cp))
        if (!IsSpace(cp) && !IsFormat(cp)) return true;
    return false;
}

}  // namespace

std::string PlayerName::Clean(std::string_view typed) {
    const std::string clean = eng::InputField::Sanitize(typed);
    std::string kept;
    size_t pos = 0;
    char32_t cp;
    while (eng::Utf8::Next(clean, pos, cp))
        if (!IsFormat(cp)) eng::Utf8::Append(kept, cp);
    return std::string(eng::Graphemes::Prefix(kept, kMaxLength));
}

size_t PlayerName::VisibleLength(std::string_view name) {
    size_t n = 0;
    eng::Graphemes::ForEach(name, [&](std::string_view c) {
        if (ShowsSomething(c)) ++n;
        return true;
    });
    return n;
}
