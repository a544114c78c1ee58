#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiState.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {

// Rounding slack so that a line measured exactly at the width is not broken.
constexpr float kSlack = 0.5f;

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Hangul is wide, but like Latin it breaks only at the spaces between words.
bool IsHangul(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
           (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF);
}

// Marks a Chinese or Japanese line may not start with (closing punctuation, the long vowel
// mark, small kana) or end with (opening brackets).
bool NoLineStart(char32_t cp) {
    static constexpr std::u32string_view marks =
        U"、。，．！？：；）」』】〕〉》ー～…・ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return marks.find(cp) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t cp) {
    static constexpr std::u32string_view marks = U"（「『【〔〈《";
    return marks.find(cp) != std::u32string_view::npos;
}

// Pieces after which a line may break, as [begin, end) of the paragraph: a word with its
// trailing spaces, or one Chinese or Japanese character (with its trailing spaces, and with a
// closing mark that follows it).
void Tokens(std::string_view para, std::vector<std::pair<size_t, size_t>>& out) {
    out.clear();
    size_t begin = 0;
    bool open = false, inSpaces = false;
    size_t pos = 0;
    char32_t cp;
    while (true) {
        const size_t start = pos;
        if (!Utf8::Next(para, pos, cp)) break;
        if (cp == U' ') {
            if (!open) begin = start;
            open = inSpaces = true;
            continue;
        }
        const bool breaksAround = Utf8::IsWide(cp) && !IsHangul(cp);
        if (inSpaces || (breaksAround && !NoLineStart(cp))) {
            if (open) out.emplace_back(begin, start);
            open = inSpaces = false;
        }
        if (!open) begin = start;
        open = true;
        if (breaksAround && !NoLineEnd(cp)) {
            // The character ends its token unless spaces or a closing mark follow.
            size_t next = pos;
            char32_t after = 0;
            if (!Utf8::Next(para, next, after) || (after != U' ' && !NoLineStart(after))) {
                out.emplace_back(begin, pos);
                open = false;
            }
        }
    }
    if (open) out.emplace_back(begin, para.size());
}

// Writes line `n` of `out` over the old one, keeping its storage.
void PutLine(Text::Layout& out, size_t& n, std::string_view text, float width) {
    if (n == out.lines.size()) out.lines.emplace_back();
    out.lines[n].text.assign(text);
    out.lines[n].width = width;
    ++n;
}

}  // namespace

void Text::Awake() {
    Graphic::Awake();
    if (RectTransform* rt = rectTransform()) rt->parts().text = this;
}

float Text::Layout::heightPx() const {
    if (lines.empty()) return 0;
    return lineStep * float(lines.size() - 1) + lineHeight;
}

float Text::Layout::widthPx() const {
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w;
}

void Text::OnEnable() {
    NoteShown();
}

void Text::OnDisable() {
    NoteShown();
}

void Text::NoteShown() {
    // A text no layout has read yet sizes nothing now; the next layout reads it.
    if (m_watched)
        UiLayoutMarks::Mark(gameObject());
    else if (RectTransform* rt = rectTransform())
        UiLayoutMarks::MarkQuietly(*rt);
}

int Text::ScaledSize(int size) {
    const float k = UiState::Current().textScale;
    return k == 1 ? size : std::max(1, int(std::lround(float(size) * k)));
}

void Text::SetTextScale(float k) {
    UiState& ui = UiState::Current();
    if (!(k > 0) || ui.textScale == k) return;
    ui.textScale = k;
    UiState::LayoutChanged();
}

float Text::textScale() {
    return UiState::Current().textScale;
}

bool Text::SameAsSeen() const {
    return m_seen.fontSize == ScaledSize(fontSize) && m_seen.bold == bold && m_seen.wrap == wrap &&
           m_seen.lineSpacing == lineSpacing && m_seen.scale == PixelScale() && m_seen.text == text;
}

void Text::NoteSeen() {
    m_seen.text.assign(text);  // into the kept storage: a counter changes every frame
    m_seen.fontSize = ScaledSize(fontSize);
    m_seen.bold = bold;
    m_seen.wrap = wrap;
    m_seen.lineSpacing = lineSpacing;
    m_seen.scale = PixelScale();
}

void Text::WatchForLayout() {
    // The fields are noted on each call, since the layout is reading them now; registering happens
    // just once.
    NoteSeen();
    if (m_watched) return;
    m_watched = true;
    UiLayout::Watch(*this, *this);
}

bool Text::TakeLayoutChange() {
    if (SameAsSeen()) return false;
    // Noting the new values makes one change count once: a second call with nothing altered
    // returns false.
    NoteSeen();
    return true;
}

float Text::PixelScale() const {
    const Mat3 m = transform().WorldMatrix();
    // Square root of the area factor, so rotation has no effect: scales of 2 and 8 give 4. A
    // collapsed matrix gives 1, because PreferredSize divides by this.
    const float s = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    return s > 0 ? s : 1.f;
}

void Text::WrapParagraph(std::string_view para, float wrapPx, const TextStyle& style, Layout& out,
                         size_t& lines) const {
    auto width = [&](std::string_view s) { return TextMetrics::Measure(TrimRight(s), style).x; };
    auto fits = [&](std::string_view s) { return width(s) <= wrapPx + kSlack; };
    auto put = [&](std::string_view s) { PutLine(out, lines, TrimRight(s), width(s)); };
    // The line so far is para[from, to): tokens follow each other, so it stays one run.
    bool open = false;
    size_t from = 0, to = 0;
    Tokens(para, m_tokens);
    for (const auto& [begin, end] : m_tokens) {
        const size_t start = open ? from : begin;
        if (fits(para.substr(start, end - start))) {
            from = start;
            to = end;
            open = true;
            continue;
        }
        if (open) put(para.substr(from, to - from));
        open = true;
        from = begin;
        to = end;
        if (fits(para.substr(begin, end - begin))) continue;
        // A word longer than the line: break it between characters.
        size_t pos = begin;
        char32_t cp;
        while (pos < end) {
            const size_t at = pos;
            Utf8::Next(para, pos, cp);
            if (at > from && !fits(para.substr(from, pos - from))) {
                put(para.substr(from, at - from));
                from = at;
            }
        }
    }
    put(open ? para.substr(from, to - from) : std::string_view{});
}

void Text::Build(int size, float scale, float wrapPx, Layout& out) const {
    out.fontSize = size;
    out.scale = scale;
    out.fontPx = std::max(1, int(std::lround(float(size) * scale)));
    const TextStyle style{out.fontPx, bold};
    out.lineHeight = TextMetrics::LineHeight(style);
    out.lineStep = out.lineHeight * lineSpacing;
    size_t lines = 0;  // lines written over the old ones, keeping their storage
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para(text);
        para = para.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrapPx > 0)
            WrapParagraph(para, wrapPx, style, out, lines);
        else
            PutLine(out, lines, para, TextMetrics::Measure(para, style).x);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    out.lines.resize(lines);
}

Text::Key Text::MakeKey(float scale, float width, float height, bool wrapIt, bool fit) const {
    return {ScaledSize(fontSize),
            fit ? minSize : 0,
            fit ? ScaledSize(maxSize) : 0,
            bold,
            wrapIt,
            fit,
            lineSpacing,
            scale,
            width,
            height};
}

const Text::Layout& Text::LayoutFor(float scale) {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const Key key = MakeKey(scale, r.w, r.h, wrap, bestFit);
    if (m_hasDraw && key == m_drawKey && text == m_drawText) return m_draw;
    const float wrapPx = wrap ? std::max(1.f, r.w * scale) : 0.f;
    const float boxW = r.w * scale + kSlack, boxH = r.h * scale + kSlack;
    // A text too wide for its box (a long word, a language that runs long, a larger text
    // setting) shrinks until it fits, down to half its size; so does wrapped text too tall for
    // it. A single line taller than a flat box is left as designed.
    auto fitsBox = [&](const Layout& l) {
        return l.widthPx() <= boxW && (l.lines.size() <= 1 || l.heightPx() <= boxH);
    };
    auto fits = [&](const Layout& l) {
        return bestFit ? l.heightPx() <= boxH && (wrap || l.widthPx() <= boxW) : fitsBox(l);
    };
    const int size = ScaledSize(fontSize);
    // Unwrapped at its natural size, a new scale that rounds to the same pixel size gives the
    // same lines: only the scale changes (a pulsing button), while they still fit.
    if (m_hasDraw && !wrap && !bestFit && text == m_drawText && m_draw.fontSize == size &&
        std::max(1, int(std::lround(float(size) * scale))) == m_draw.fontPx) {
        Key same = key;
        same.scale = m_drawKey.scale;
        if (same == m_drawKey && (r.w <= 0 || fitsBox(m_draw))) {
            m_draw.scale = scale;
            m_drawKey = key;
            return m_draw;
        }
    }
    if (!bestFit) Build(size, scale, wrapPx, m_draw);
    const bool shrink = !bestFit && r.w > 0 && !fitsBox(m_draw);
    if (bestFit || shrink) {
        // The largest size that fits the rectangle; the smallest when none does.
        int lo = bestFit ? std::min(minSize, ScaledSize(maxSize)) : std::max(1, size / 2);
        int hi = bestFit ? std::max(minSize, ScaledSize(maxSize)) : size;
        Build(lo, scale, wrapPx, m_draw);
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            Build(mid, scale, wrapPx, m_fitTry);
            if (fits(m_fitTry)) {
                lo = mid;
                std::swap(m_draw, m_fitTry);
            } else {
                hi = mid - 1;
            }
        }
    }
    m_drawKey = key;
    m_drawText = text;
    m_hasDraw = true;
    return m_draw;
}

float Text::PreferredSize(int axis) {
    const float scale = PixelScale();
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().w : 0;
    const bool wrapIt = axis == 1 && wrap;
    const Key key = MakeKey(scale, wrapIt ? width : 0, 0, wrapIt, false);
    if (!m_hasPref || !(key == m_prefKey) || text != m_prefText) {
        Build(ScaledSize(fontSize), scale, wrapIt ? std::max(1.f, width * scale) : 0.f, m_pref);
        m_prefKey = key;
        m_prefText = text;
        m_hasPref = true;
    }
    return (axis == 0 ? m_pref.widthPx() : m_pref.heightPx()) / scale;
}

void Text::OnDraw(DrawContext& dc, const UiDrawArgs& args) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Mat3& w = args.world;
    const float scale = std::sqrt(std::fabs(w.a * w.d - w.b * w.c));
    if (scale <= 0) return;
    const Layout& layout = LayoutFor(scale);
    const Rect r = rt->rect();
    const float blockH = layout.heightPx() / scale;
    const float top = r.yMax() - (r.h - blockH) * AnchorFromTop(alignment);
    const float ax = AnchorX(alignment);
    const Color ink = DrawColor(args);
    const TextStyle style{layout.fontPx, bold};
    // Axis-aligned text is put on whole pixels so the glyphs stay sharp.
    const bool snap = w.b == 0 && w.c == 0;
    auto quad = [&](const Texture* tex, Rect q, Color k) {
        Vec2 c[4] = {w.Apply({q.x, q.y}), w.Apply({q.xMax(), q.y}), w.Apply({q.xMax(), q.yMax()}),
                     w.Apply({q.x, q.yMax()})};
        if (snap) {
            const Vec2 d{std::round(c[3].x) - c[3].x, std::round(c[3].y) - c[3].y};
            for (Vec2& p : c) p += d;
        }
        dc.DrawQuad(tex, c, {0, 0, 1, 1}, k);
    };
    Rect caret{r.x + r.w * ax, top - layout.lineHeight / scale, 0, layout.lineHeight / scale};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        const float lineTop = top - float(i) * layout.lineStep / scale;
        const float lw = line.width / scale;
        const float x = r.x + (r.w - lw) * ax;
        caret = {x + lw, lineTop - layout.lineHeight / scale, 0, layout.lineHeight / scale};
        if (line.text.empty()) continue;
        // The line's pixels (y down from its top-left) into the canvas.
        Mat3 m = w * Mat3{1 / scale, 0, 0, -1 / scale, x, lineTop};
        if (snap) {
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        dc.DrawTextLine(line.text, style, m, ink);
    }
    if (caretVisible) {
        caret.w = std::max(2.f, float(layout.fontPx) / 12.f) / scale;
        quad(nullptr, caret, ink);
    }
}

}  // namespace eng
