/*
 * Compares dotted versions by consuming both texts one part at a time, and turns directions into
 * normalized sprite angles.
 */
#include "game/core/FuncTools.h"

#include <charconv>
#include <cmath>

namespace {
// The next dotted part as an integer; 0 when it is not one.
int ReadPart(std::string_view& rest, bool& more) {
    const size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    more = dot != std::string_view::npos;
    rest = more ? rest.substr(dot + 1) : std::string_view();
    int v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // Parsing stops at the first non-digit, so "3b" would pass as 3 without the end check; an
    // empty or out-of-range part also gives 0.
    if (ec != std::errc() || end != part.data() + part.size()) return 0;
    return v;
}
}  // namespace

int FuncTools::DotNumCompare(std::string_view n1, std::string_view n2) {
    bool more1 = !n1.empty(), more2 = !n2.empty();
    while (more1 || more2) {
        const int a = more1 ? ReadPart(n1, more1) : 0;
        const int b = more2 ? ReadPart(n2, more2) : 0;
        if (a > b) return 1;
        if (a < b) return -1;
    }
    return 0;
}

float FuncTools::Vector2ToAngle(float dx, float dy) {
    // atan2 measures from the right, the sprite from up, hence -90: (0, -1) gives -90 - 90 = -180,
    // normalized to 180.
    return GetNormalAngles(std::atan2(dy, dx) * 180.f / 3.1415927f - 90.f);
}

float FuncTools::GetNormalAngles(float ang) {
    // Infinity would never leave the loops below.
    if (!std::isfinite(ang)) return 0;
    while (ang > 180.f) ang -= 360.f;
    while (ang <= -180.f) ang += 360.f;
    return ang;
}
