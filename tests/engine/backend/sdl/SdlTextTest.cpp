// Text through SDL_ttf and the shipped font: coverage for Latin and Chinese, wrapping,
// alignment, and a missing font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/backend/sdl/SdlText.h"
#include "engine/core/Context.h"
#include "engine/ui/Utf8.h"
#include "support/RenderTestUtil.h"

using namespace eng;

namespace {

int Coverage(const ImageData& img) {
    int n = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128;
    return n;
}

// First column with ink in rows [y0, y1).
int FirstInkColumn(const ImageData& img, int y0, int y1) {
    for (int x = 0; x < img.width; ++x)
        for (int y = y0; y < y1; ++y)
            if (img.pixel(x, y)[3] > 128) return x;
    return -1;
}

struct SdlTextFixture : ::testing::Test {
    ScopedContext ctx;
    SdlText text;
};

}  // namespace

TEST_F(SdlTextFixture, LatinAndChineseHaveGlyphs) {
    TextStyle style;
    style.fontSize = 32;
    for (const char* s : {"Idle Ramparts", "闲置城墙"}) {
        ImageData img = text.Render(s, style);
        ASSERT_FALSE(img.empty()) << s;
        EXPECT_GT(Coverage(img), 100) << s;
        EXPECT_EQ(text.Measure(s, style), Vec2(float(img.width), float(img.height))) << s;
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            ASSERT_EQ(img.rgba[i], 255);  // white, tinted later
    }
    // A font without the glyphs draws the same empty box for each; real glyphs differ.
    std::vector<std::vector<uint8_t>> glyphs;
    for (const char* ch : {"闲", "置", "城", "墙"}) glyphs.push_back(text.Render(ch, style).rgba);
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j)
            EXPECT_NE(glyphs[i], glyphs[j]) << i << " " << j;
    EXPECT_TRUE(text.Render("", style).empty());
    EXPECT_EQ(text.Measure("", style), Vec2());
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
    text.Render("x", a);
    text.Render("y", a);
    text.Render("z", b);
    EXPECT_EQ(text.openFonts(), before + 2);
    EXPECT_GT(text.Render("Wide", TextStyle{40}).height, text.Render("Wide", TextStyle{20}).height);
}

TEST_F(SdlTextFixture, WrapsAndAlignsLines) {
    TextStyle style;
    style.fontSize = 20;
    style.wrapWidth = 120;
    const std::string s = "A long line of text that wraps twice or more, end";
    ImageData one = text.Render("A", TextStyle{20});
    ImageData wrapped = text.Render(s, style);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GE(wrapped.height, one.height * 2);

    // Two lines of unequal length: the short second line starts further right when centred
    // and further still when right-aligned.
    TextStyle lines;
    lines.fontSize = 20;
    const std::string two = "Wide first line\nab";
    int starts[3];
    for (int align = 0; align < 3; ++align) {
        lines.align = align;
        ImageData img = text.Render(two, lines);
        starts[align] = FirstInkColumn(img, img.height / 2 + 2, img.height);
    }
    EXPECT_LT(starts[0], starts[1]);
    EXPECT_LT(starts[1], starts[2]);
}

TEST(SdlTextErrors, MissingFontNamesTheFile) {
    try {
        SdlText t("/no/such/font.ttc");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttc"), std::string::npos);
    }
}
