/*
 * Turns the text into a sorted map in one pass, cutting views of the input and copying only what
 * goes into the map.
 */
#include "game/core/KeyValueText.h"

#include "engine/core/Trim.h"

namespace {
std::string Unescape(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}
}  // namespace

std::map<std::string, std::string> KeyValueText::Parse(std::string_view text,
                                                       bool unescapeNewlines) {
    std::map<std::string, std::string> out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over one terminator, so CR LF yields an extra empty line that is dropped below; at
        // the end of the text it passes size() and ends the loop.
        pos = end + 1;
        // Without the cast, UTF-8 bytes from 0x80 up are negative where char is signed and would
        // be stripped as control characters.
        while (!line.empty() && static_cast<unsigned char>(line.front()) < 32)
            line.remove_prefix(1);
        if (line.empty() || line.substr(0, 2) == "//") continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == line.size()) continue;
        const std::string_view key = eng::Trim(line.substr(0, eq));
        if (key.empty()) continue;
        const std::string_view value = eng::Trim(line.substr(eq + 1));
        // Unescaping comes after the trim, so the trim never sees the line breaks it makes.
        out[std::string(key)] = unescapeNewlines ? Unescape(value) : std::string(value);
    }
    return out;
}
