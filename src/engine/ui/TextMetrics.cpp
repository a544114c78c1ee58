/*
 * Measures one line of text with the current engine's platform rasteriser, looked up again on
 * every call, or by arithmetic on the font size.
 */
#include "engine/ui/TextMetrics.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {
ITextRasterizer* Rasterizer() {
    Engine* e = Engine::TryCurrent();
    return e && e->platform() ? &e->platform()->Text() : nullptr;
}
}  // namespace

Vec2 TextMetrics::Estimate(std::string_view utf8, const TextStyle& style) {
    const float px = float(style.fontSize);
    float w = 0;
    size_t pos = 0;
    char32_t cp;
    while (Utf8::Next(utf8, pos, cp)) w += Utf8::IsWide(cp) ? px : cp == U' ' ? px / 3 : px * 0.55f;
    // Both sizes round up to whole pixels: "Ag" at size 24 sums to 26.4, giving 27 by 30.
    return {std::ceil(w), std::ceil(px * 1.25f)};
}

Vec2 TextMetrics::Measure(std::string_view utf8, const TextStyle& style) {
    if (ITextRasterizer* r = Rasterizer()) return r->Measure(utf8, style);
    return Estimate(utf8, style);
}

float TextMetrics::LineHeight(const TextStyle& style) {
    const float h = Measure("Ag", style).y;
    // A measured height of zero would stack all lines on each other.
    return h > 0 ? h : std::ceil(float(style.fontSize) * 1.25f);
}

}  // namespace eng
