/*
 * Walks UTF-8 text one grapheme at a time with ICU's break iterator; counting and cutting both run
 * on that one walk, so they agree on what a character is.
 */
#include "engine/ui/Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

namespace eng {

void Graphemes::ForEach(std::string_view utf8, const std::function<bool(std::string_view)>& visit) {
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8.data(), int64_t(utf8.size()), &status);
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    ubrk_setUText(it, text, &status);
    size_t at = 0;
    while (at < utf8.size()) {
        // Over a UTF-8 UText the offsets are byte positions, so `next` can be used to slice `utf8`
        // directly.
        int32_t next = U_SUCCESS(status) ? ubrk_following(it, int32_t(at)) : UBRK_DONE;
        // Without ICU's answer a byte is a character: never stuck, never past the end.
        size_t end = next == UBRK_DONE || size_t(next) <= at ? at + 1 : size_t(next);
        if (end > utf8.size()) end = utf8.size();
        if (!visit(utf8.substr(at, end - at))) break;
        at = end;
    }
    ubrk_close(it);
    utext_close(text);
}

size_t Graphemes::Count(std::string_view utf8) {
    size_t n = 0;
    ForEach(utf8, [&](std::string_view) {
        ++n;
        return true;
    });
    return n;
}

// Sums the byte lengths of the clusters taken, so the cut never splits one. The view points into
// the caller's bytes and lives only as long as they do.
std::string_view Graphemes::Prefix(std::string_view utf8, size_t n) {
    size_t end = 0, taken = 0;
    ForEach(utf8, [&](std::string_view c) {
        if (taken == n) return false;
        ++taken;
        end += c.size();
        return true;
    });
    return utf8.substr(0, end);
}

}  // namespace eng
