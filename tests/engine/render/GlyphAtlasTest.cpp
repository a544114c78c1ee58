// Text drawn from the glyph atlas: each glyph is rasterised once, a changing counter needs no
// new texture, and a full atlas reuses a page without drawing a stale glyph.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Utf8.h"

using namespace eng;

namespace {

// Every glyph is a 6 x 8 block whose alpha names its code point; spaces draw nothing.
struct BlockText : ITextRasterizer {
    std::map<char32_t, int> renders;
    Vec2 LayOutLine(std::string_view utf8, const TextStyle&,
                    std::vector<GlyphPlace>* places) override {
        if (places) places->clear();
        int x = 0;
        size_t pos = 0;
        char32_t cp;
        while (Utf8::Next(utf8, pos, cp)) {
            if (places) places->push_back({cp, x});
            x += 7;
        }
        return {float(x), 10};
    }
    GlyphImage RenderGlyph(char32_t cp, const TextStyle&) override {
        renders[cp]++;
        GlyphImage g;
        if (cp == U' ') return g;
        g.image.width = 6;
        g.image.height = 8;
        g.image.rgba.assign(6 * 8 * 4, 255);
        for (size_t i = 3; i < g.image.rgba.size(); i += 4) g.image.rgba[i] = Id(cp);
        g.top = 1;
        return g;
    }
    static uint8_t Id(char32_t cp) { return uint8_t(cp & 0x7f) | 0x80; }
    int total() const {
        int n = 0;
        for (auto& [cp, k] : renders) n += k;
        return n;
    }
};

struct PageTexture : Texture {
    ImageData image;
    int Width() const override { return image.width; }
    int Height() const override { return image.height; }
};

// Keeps the pages' pixels and reads back, for every quad drawn, the glyph its texels show.
struct PageRenderer : IRenderer {
    int creates = 0, updates = 0;
    std::map<float, char> shown;  // the glyph each quad shows, by its left edge
    std::string drawn() const {
        std::string s;
        for (auto& [x, c] : shown) s += c;
        return s;
    }
    TexturePtr CreateTexture(const ImageData& i) override {
        creates++;
        auto t = std::make_shared<PageTexture>();
        t->image = i;
        return t;
    }
    bool UpdateTexture(Texture* tex, int x, int y, const ImageData& i) override {
        auto* t = static_cast<PageTexture*>(tex);
        if (x < 0 || y < 0 || x + i.width > t->Width() || y + i.height > t->Height()) return false;
        updates++;
        for (int row = 0; row < i.height; ++row)
            std::copy_n(i.pixel(0, row), size_t(i.width) * 4, t->image.pixel(x, y + row));
        return true;
    }
    void DrawGeometry(const Texture* tex, const Vertex* v, int, const int* idx, int n,
                      BlendMode) override {
        const auto* t = static_cast<const PageTexture*>(tex);
        for (int q = 0; q < n; q += 6) {
            const Vertex& tl = v[idx[q]];
            const Vertex& br = v[idx[q + 2]];
            // Every texel of the quad shows the same glyph.
            std::set<uint8_t> ids;
            const int x0 = int(tl.uv.x * float(t->Width()) + 0.5f);
            const int x1 = int(br.uv.x * float(t->Width()) + 0.5f);
            const int y0 = int(tl.uv.y * float(t->Height()) + 0.5f);
            const int y1 = int(br.uv.y * float(t->Height()) + 0.5f);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) ids.insert(t->image.pixel(x, y)[3]);
            EXPECT_FALSE(shown.count(tl.pos.x)) << "two quads at " << tl.pos.x;
            shown[tl.pos.x] = ids.size() == 1 ? char(*ids.begin() & 0x7f) : '?';
            EXPECT_EQ(br.pos.x - tl.pos.x, 6.f);
        }
    }
    int OutputWidth() const override { return 100; }
    int OutputHeight() const override { return 100; }
    void Clear(Color) override {}
    void SetClip(std::optional<RectI>) override {}
    void Present() override {}
    bool ReadPixels(ImageData&) override { return false; }
};

struct GlyphAtlasFixture : ::testing::Test {
    ScopedContext ctx;
    PageRenderer renderer;
    BlockText text;
    TextStyle style;
    void Draw(GlyphAtlas& atlas, const std::string& s) {
        renderer.shown.clear();
        atlas.BeginFrame();
        atlas.DrawLine(s, style, Mat3{}, Color::White());
    }
};

}  // namespace

TEST_F(GlyphAtlasFixture, EachGlyphIsRasterisedOnceAndACounterNeedsNoNewTexture) {
    GlyphAtlas atlas(renderer, &text);
    Draw(atlas, "1,234 coins");
    EXPECT_EQ(renderer.drawn(), "1,234coins");
    EXPECT_EQ(text.renders.size(), 11u);
    for (auto& [cp, n] : text.renders) EXPECT_EQ(n, 1) << char(cp);
    const int rasterised = text.total(), updates = renderer.updates;
    Draw(atlas, "1,234 coins");
    EXPECT_EQ(text.total(), rasterised) << "the same string again rasterises nothing";
    EXPECT_EQ(renderer.updates, updates);

    // A counter running through every number: after its ten digits, nothing new.
    for (int n = 0; n < 1000; ++n) Draw(atlas, std::to_string(n));
    EXPECT_EQ(renderer.creates, 1);
    EXPECT_EQ(text.renders.size(), 17u);  // and 0, 5, 6, 7, 8, 9
    for (auto& [cp, n] : text.renders) EXPECT_EQ(n, 1) << char(cp);
    EXPECT_EQ(renderer.drawn(), "999");
    EXPECT_EQ(atlas.rasterizations(), text.total());
}

TEST_F(GlyphAtlasFixture, AFullAtlasReusesItsOldestPageAndDrawsEveryGlyphRight) {
    EngineLog::ClearRecent();
    // A 24-pixel page holds nine 8 x 10 cells (a glyph and its border): two pages, eighteen.
    GlyphAtlas atlas(renderer, &text, 24, 2);
    const std::string many = "abcdefghijklmnopqrstuvwxyz";
    Draw(atlas, many);
    EXPECT_EQ(renderer.drawn(), many) << "glyphs drawn before a page was reused stay right";
    EXPECT_EQ(atlas.pageCount(), 2);
    EXPECT_GT(atlas.evictions(), 0);
    for (int i = 0; i < 3; ++i) {
        // Pages may be drawn in any order; each glyph lands once, where it belongs.
        Draw(atlas, "hello world");
        EXPECT_EQ(renderer.drawn(), "helloworld");
    }
    int warnings = 0;
    for (const auto& line : EngineLog::Recent())
        warnings += line.find("glyph atlas is full") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "logged once";
}

TEST(TextureCacheGlyphs, TheCacheCountsTheAtlasPagesAndGlyphs) {
    ScopedContext ctx;
    PageRenderer renderer;
    BlockText text;
    TextureCache cache{renderer, &text};
    cache.BeginFrame();
    cache.glyphs().DrawLine("ab", TextStyle{}, Mat3{}, Color::White());
    EXPECT_EQ(cache.rasterizations(), 2);
    EXPECT_EQ(cache.bytes(),
              size_t(GlyphAtlas::kDefaultPageSize) * GlyphAtlas::kDefaultPageSize * 4);
    cache.Clear();
    EXPECT_EQ(cache.bytes(), 0u);
}
