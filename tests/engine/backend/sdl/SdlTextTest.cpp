// Text through SDL_ttf and the shipped font: coverage for every shipped language, glyphs laid
// out as the font lays a whole line out, lines drawn from the glyph atlas by the in-memory
// renderer exactly as wide as they are measured, and a missing font.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/core/Context.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Utf8.h"
#include "support/RenderTestUtil.h"

using namespace eng;

namespace {

int Coverage(const ImageData& img) {
    int n = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128;
    return n;
}

struct SdlTextFixture : ::testing::Test {
    ScopedContext ctx;
    SdlText text;
};

}  // namespace

TEST_F(SdlTextFixture, GlyphsAreWhiteCoverageAndDistinct) {
    TextStyle style;
    style.fontSize = 32;
    std::vector<std::vector<uint8_t>> glyphs;
    for (char32_t cp : {U'I', U'闲', U'置', U'城', U'墙', U'д', U'무'}) {
        GlyphImage g = text.RenderGlyph(cp, style);
        ASSERT_FALSE(g.image.empty());
        EXPECT_GT(Coverage(g.image), 20);
        for (size_t i = 0; i < g.image.rgba.size(); i += 4)
            ASSERT_EQ(g.image.rgba[i], 255);  // white, tinted later
        glyphs.push_back(g.image.rgba);
    }
    // A font without the glyphs draws the same empty box for each; real glyphs differ.
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j) EXPECT_NE(glyphs[i], glyphs[j]) << i << j;
    EXPECT_TRUE(text.RenderGlyph(U' ', style).image.empty());
    EXPECT_EQ(text.Measure("", style), Vec2());
    EXPECT_GT(text.Measure("   ", style).x, 0) << "spaces take room";
}

// The glyphs put where LayOutLine says make the line SDL_ttf draws whole: the same advances,
// bearings and baseline, in every script and weight. Bold glyphs overlap a little, and their
// overlap is blended there, so a few pixels may differ slightly. Kerned pairs ("AV", "To") are
// rounded pair by pair, so a kerned line may end a pixel or two off.
TEST_F(SdlTextFixture, PlacedGlyphsMakeTheFontsOwnLine) {
    for (bool bold : {false, true})
        for (int px : {11, 16, 23, 37})
            for (const char* s : {"AVATAR To, Wa. 123M", "Объедини до ур. 13", "闲置城墙「ok」",
                                  "ユニットショップ", "무료 보상 Lv.13", "fij()"}) {
                const bool kerned = s[0] == 'A';
                const TextStyle style{px, bold};
                TTF_Font* font = TTF_OpenFont(SdlText::kDefaultFont, px);
                ASSERT_TRUE(font);
                if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
                SDL_Surface* whole = TTF_RenderUTF8_Blended(font, s, SDL_Color{255, 255, 255, 255});
                SDL_Surface* ref = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(whole);
                TTF_CloseFont(font);

                std::vector<GlyphPlace> places;
                const Vec2 size = text.LayOutLine(s, style, &places);
                // The font's line height: SDL_ttf makes a line with deep ink a little taller
                // at the bottom, its baseline where it is.
                EXPECT_NEAR(size.x, float(ref->w), kerned ? 2 : 0) << s << " " << px;
                EXPECT_LE(size.y, float(ref->h)) << s << " " << px;
                std::vector<int> mine(size_t(ref->w) * size_t(ref->h), 0);
                for (const GlyphPlace& p : places) {
                    const GlyphImage g = text.RenderGlyph(p.cp, style);
                    for (int y = 0; y < g.image.height; ++y)
                        for (int x = 0; x < g.image.width; ++x) {
                            const int X = p.x + g.left + x, Y = g.top + y;
                            ASSERT_TRUE(X >= 0 && X < int(size.x) && Y >= 0 && Y < ref->h)
                                << s << ": ink outside the measured box";
                            if (X >= ref->w) continue;
                            int& m = mine[size_t(Y) * size_t(ref->w) + size_t(X)];
                            m = std::max(m, int(g.image.pixel(x, y)[3]));
                        }
                }
                int off = 0;
                for (int y = 0; y < ref->h; ++y)
                    for (int x = 0; x < ref->w; ++x) {
                        const int a = static_cast<const uint8_t*>(
                            ref->pixels)[size_t(y) * size_t(ref->pitch) + size_t(x) * 4 + 3];
                        off += std::abs(a - mine[size_t(y) * size_t(ref->w) + size_t(x)]) > 40;
                    }
                SDL_FreeSurface(ref);
                if (kerned) {
                    // "V" is pulled towards "A": closer than a second "A" would be.
                    std::vector<GlyphPlace> aa;
                    text.LayOutLine("AA", style, &aa);
                    EXPECT_LT(places[1].x - places[0].x, aa[1].x - aa[0].x) << px;
                    continue;
                }
                EXPECT_LE(off, bold ? 12 : 0) << s << " at " << px << (bold ? " bold" : "");
            }
}

// A line drawn from the atlas by the in-memory renderer: its ink spans the width it was
// measured at, on whole pixels, tinted; drawn again, it looks the same.
TEST_F(SdlTextFixture, ALineIsDrawnAsWideAsItIsMeasured) {
    std::unique_ptr<SdlRenderer> r = SdlRenderer::CreateSoftware(300, 60);
    GlyphAtlas atlas(*r, &text);
    const TextStyle style{24, true};
    const std::string line = "Hi 1,234 coins";
    const Vec2 size = text.Measure(line, style);
    ImageData first;
    for (int pass = 0; pass < 2; ++pass) {
        r->Clear(Color::Black());
        atlas.BeginFrame();
        atlas.DrawLine(line, style, Mat3{1, 0, 0, 1, 10, 5}, Color::Rgb(0xff0000));
        ImageData img;
        ASSERT_TRUE(r->ReadPixels(img));
        int x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.pixel(x, y)[0] > 0) {
                    EXPECT_EQ(img.pixel(x, y)[1], 0) << "tinted red";
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // Inside the measured box and reaching its ends (but for a glyph's side bearing).
        EXPECT_GE(x0, 10);
        EXPECT_LE(x0, 13);
        EXPECT_LE(x1, 10 + int(size.x) - 1);
        EXPECT_GE(x1, 10 + int(size.x) - 3);
        EXPECT_GE(y0, 5);
        EXPECT_LT(y1, 5 + int(size.y));
        if (pass == 0)
            first = img;
        else
            EXPECT_EQ(img.rgba, first.rgba);
    }
    EXPECT_EQ(atlas.pageCount(), 1);
}

// Every character of every shipped language, and the shapes of the colour-blind marks, is in the
// font: nothing draws as a box.
TEST_F(SdlTextFixture, TheFontCoversEveryShippedLanguage) {
    const std::filesystem::path dir = std::filesystem::path(RAMPARTS_SOURCE_ASSETS) / "lang";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".txt") continue;
        files++;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), {});
        std::set<char32_t> missing;
        size_t pos = 0;
        char32_t cp;
        while (Utf8::Next(content, pos, cp))
            if (cp >= 32 && !text.HasGlyph(cp)) missing.insert(cp);
        EXPECT_TRUE(missing.empty()) << entry.path().filename() << ": " << missing.size()
                                     << " characters without a glyph, first U+" << std::hex
                                     << uint32_t(missing.empty() ? 0 : *missing.begin());
    }
    EXPECT_GE(files, 9);
    for (char32_t mark : {U'\u25CB', U'\u25B2', U'\u2605'}) EXPECT_TRUE(text.HasGlyph(mark));
}

TEST_F(SdlTextFixture, FontsAreOpenedOncePerSize) {
    const int before = text.openFonts();
    TextStyle a;
    a.fontSize = 20;
    TextStyle b = a;
    b.bold = true;
    text.Measure("x", a);
    text.Measure("y", a);
    text.Measure("z", b);
    EXPECT_EQ(text.openFonts(), before + 2);
    EXPECT_GT(text.Measure("Wide", TextStyle{40}).y, text.Measure("Wide", TextStyle{20}).y);
}

TEST(SdlTextErrors, MissingFontNamesTheFile) {
    try {
        SdlText t("/no/such/font.ttc");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttc"), std::string::npos);
    }
}
