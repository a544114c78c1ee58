#pragma once
// A run of text in its rectangle: font size, colour, one of nine alignments, word wrapping at the
// rectangle's width (any two Chinese characters may break), line spacing, and optionally the
// largest font size between minSize and maxSize that fits the rectangle. The run's text scale (a
// player setting) multiplies every size; a text that then runs out of its rectangle shrinks to fit.
// The text is shown as written: no markup is interpreted. Lines are rasterised at the on-screen
// pixel size.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInput.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Text : public Graphic, public ILayoutInput {
  public:
    const char* TypeName() const override { return "Text"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::string text;
    int fontSize = 24;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    // Drawn after the last character (an input field sets it while focused).
    bool caretVisible = false;

    struct Line {
        std::string text;
        float width = 0;  // pixels
    };
    struct Layout {
        std::vector<Line> lines;
        int fontSize = 0;  // in canvas units, after best fit
        int fontPx = 0;
        float lineHeight = 0, lineStep = 0;  // pixels
        float scale = 1;                     // pixels per local unit
        float heightPx() const;
        float widthPx() const;
    };

    // Preferred width (axis 0: unwrapped) or height (axis 1: wrapped at the current width) in local
    // units, at fontSize.
    float PreferredSize(int axis);
    // The layout for the current rectangle at `scale` pixels per unit.
    const Layout& LayoutFor(float scale);
    // Called by the layout when it sizes something by this text: from then on a change of
    // the text, its font or its scale on screen makes the canvas lay out again.
    void WatchForLayout();
    bool TakeLayoutChange() override;

    // `size` times the run's text scale, rounded.
    static int ScaledSize(int size);
    // Sets the run's text scale (1 = as designed) and has every canvas lay out again.
    static void SetTextScale(float k);
    static float textScale();

  protected:
    void OnDraw(DrawContext& dc, const UiDrawArgs& args) override;

  private:
    void NoteShown();
    // What a layout was built from besides the text itself (kept apart, so that checking
    // whether a layout still holds copies no text).
    struct Key {
        int fontSize = 0, minSize = 0, maxSize = 0;
        bool bold = false, wrap = false, bestFit = false;
        float lineSpacing = 0, scale = 0, width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(float scale, float width, float height, bool wrapIt, bool fit) const;
    // Lays the text out into `out`, reusing its lines' storage: a label that pulses is laid out
    // again at each new pixel size, and that must not allocate every frame.
    void Build(int size, float scale, float wrapPx, Layout& out) const;
    void WrapParagraph(std::string_view para, float wrapPx, const TextStyle& style, Layout& out,
                       size_t& lines) const;
    float PixelScale() const;

    // What the layout last saw of the fields its sizes come from.
    struct Seen {
        std::string text;
        int fontSize = 0;
        bool bold = false, wrap = false;
        float lineSpacing = 0, scale = 0;
        bool operator==(const Seen&) const = default;
    };
    bool SameAsSeen() const;
    void NoteSeen();

    Key m_drawKey, m_prefKey;
    std::string m_drawText, m_prefText;
    Seen m_seen;
    bool m_watched = false;
    Layout m_draw, m_pref;
    Layout m_fitTry;  // best fit's scratch layout, kept for its storage
    mutable std::vector<std::pair<size_t, size_t>> m_tokens;  // kept for its storage
    bool m_hasDraw = false, m_hasPref = false;
};

}  // namespace eng
