/*
 * Decodes and encodes UTF-8 one code point at a time. Next does the checking and moves forward by
 * at least one byte whenever it returns true, so loops over it end on malformed text too. Length
 * is built on it, while PopBack only looks at the byte patterns from the end.
 */
#include "engine/ui/Utf8.h"

namespace eng {

bool Utf8::Next(std::string_view s, size_t& pos, char32_t& cp) {
    if (pos >= s.size()) return false;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int len = 0;
    char32_t v = 0;
    if (b0 < 0x80) {
        cp = b0;
        pos++;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        v = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        v = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        v = b0 & 0x07;
    }
    // `len` is still 0 for a stray continuation byte or a lead byte from 0xF8 up. The size test
    // keeps a sequence cut off at the end from being read past the text.
    bool ok = len > 0 && pos + size_t(len) <= s.size();
    for (int i = 1; ok && i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + size_t(i)]);
        if ((b & 0xC0) != 0x80) ok = false;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        v = (v << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are rejected too.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it fails here.
    if (ok && (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))) ok = false;
    if (!ok) {
        cp = 0xFFFD;
        // Only one byte is skipped, so C3 41 still yields the 'A' after U+FFFD.
        pos++;
        return true;
    }
    cp = v;
    pos += size_t(len);
    return true;
}

// Expects a valid code point; its range only picks the number of bytes.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Each malformed byte that Next replaces counts as one.
size_t Utf8::Length(std::string_view s) {
    size_t n = 0, pos = 0;
    char32_t cp;
    while (Next(s, pos, cp)) n++;
    return n;
}

void Utf8::PopBack(std::string& s) {
    if (s.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, then cuts from there.
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) i--;
    s.erase(i);
}

bool Utf8::IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace eng
