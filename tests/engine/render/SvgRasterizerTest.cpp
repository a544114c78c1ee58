// SVG and PNG rasterisation: size, stretch, straight alpha, errors that name the file.
#include <gtest/gtest.h>

#include "engine/render/SvgRasterizer.h"
#include "support/RenderTestUtil.h"

using namespace eng;
using rendertest::At;
using rendertest::DataDir;
using rendertest::Near;

// The rasteriser is tested on its own, without a renderer or a texture cache: SVG files and inline
// SVG text go in, and either an RGBA image or an SvgError comes out. All calls are static and the
// tests share no state, so their order does not matter. Pixels are mostly compared with a small
// tolerance, since edges and alpha involve rounding.
TEST(SvgRasterizer, RendersAtTheAskedSizeStretched) {
    ImageData img = SvgRasterizer::RasterizeFile(DataDir() + "/left_green.svg", 30, 12);
    ASSERT_EQ(img.width, 30);
    ASSERT_EQ(img.height, 12);
    ASSERT_EQ(img.rgba.size(), size_t(30 * 12 * 4));
    EXPECT_TRUE(Near(At(img, 2, 6), {0, 255, 0, 255}));
    // The 100 x 50 art is stretched to 30 x 12, so its green half ends at column 15. Columns 13
    // and 16 lie close to either side of that edge.
    EXPECT_TRUE(Near(At(img, 13, 11), {0, 255, 0, 255}));
    EXPECT_EQ(At(img, 16, 0)[3], 0);
    EXPECT_EQ(At(img, 29, 11)[3], 0);
    EXPECT_EQ(SvgRasterizer::IntrinsicSize(DataDir() + "/left_green.svg"),
              Vec2(100, 50));  // from the view box
    EXPECT_EQ(SvgRasterizer::IntrinsicSize(DataDir() + "/half_blue.svg"), Vec2(40, 20));
}

TEST(SvgRasterizer, AlphaComesOutStraight) {
    ImageData img = SvgRasterizer::RasterizeFile(DataDir() + "/half_blue.svg", 8, 8);
    // Premultiplied it would read (0, 0, 128, 128).
    EXPECT_TRUE(Near(At(img, 4, 4), {0, 0, 255, 128}, 1));

    struct Case {
        uint32_t argb;
        rendertest::Rgba want;
    };
    // Each colour is divided by its alpha: in 0x40102030 red is 16 * 255 / 64, about 64, and blue
    // 48 * 255 / 64, about 191. Alpha 0 must give all zeros instead of a division by zero.
    for (Case c : {Case{0x00000000u, {0, 0, 0, 0}}, Case{0xFF102030u, {16, 32, 48, 255}},
                   Case{0x80800000u, {255, 0, 0, 128}}, Case{0x40102030u, {64, 128, 191, 64}},
                   Case{0x01FFFFFFu, {255, 255, 255, 1}}}) {
        // The pixel's four bytes are read in the machine's own order, as one pixel wide, one high
        // and 4 bytes to a row.
        ImageData one = SvgRasterizer::FromPremultipliedArgb(
            reinterpret_cast<const unsigned char*>(&c.argb), 1, 1, 4);
        EXPECT_TRUE(Near(At(one, 0, 0), c.want, 1)) << std::hex << c.argb;
    }
}

TEST(SvgRasterizer, ARegionIsThatRectangleOfTheWholeRaster) {
    const std::string file = DataDir() + "/quadrants.svg";
    const ImageData whole = SvgRasterizer::RasterizeFile(file, 90, 70);
    // The parts are the whole raster, a piece from its inside and the single last pixel at (89,
    // 69).
    for (RectI part : {RectI{0, 0, 90, 70}, RectI{30, 20, 31, 17}, RectI{89, 69, 1, 1}}) {
        const ImageData img = SvgRasterizer::RasterizeFileRegion(file, 90, 70, part);
        ASSERT_EQ(img.width, part.w);
        ASSERT_EQ(img.height, part.h);
        for (int y = 0; y < part.h; ++y)
            for (int x = 0; x < part.w; ++x)
                ASSERT_TRUE(Near(At(img, x, y), At(whole, part.x + x, part.y + y), 1))
                    << part.x << "," << part.y << " at " << x << "," << y;
    }
    // These are an empty region, one that starts left of the raster, and one that ends at 80 + 11
    // = 91, one past its width of 90.
    for (RectI bad : {RectI{0, 0, 0, 5}, RectI{-1, 0, 5, 5}, RectI{80, 0, 11, 5}})
        EXPECT_THROW(SvgRasterizer::RasterizeFileRegion(file, 90, 70, bad), SvgError);
}

TEST(SvgRasterizer, BadInputIsAnErrorNamingTheSource) {
    // If nothing is thrown, the text returned contains none of the names searched for, so the
    // check fails. An exception of another type is not caught here and fails the test as well.
    auto message = [](auto fn) {
        try {
            fn();
        } catch (const SvgError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([] {
                  SvgRasterizer::RasterizeFile(DataDir() + "/broken.svg", 10, 10);
              }).find("broken.svg"),
              std::string::npos);
    EXPECT_NE(message([] {
                  SvgRasterizer::RasterizeFile("/nonexistent/x.svg", 10, 10);
              }).find("/nonexistent/x.svg"),
              std::string::npos);
    EXPECT_NE(
        message([] { SvgRasterizer::RasterizeFile("/nonexistent/x.png", 10, 10); }).find("x.png"),
        std::string::npos);
    EXPECT_NE(message([] {
                  // The expected text "0x10" is the refused size, width by height, and not a
                  // hexadecimal number.
                  SvgRasterizer::RasterizeFile(DataDir() + "/red_square.svg", 0, 10);
              }).find("0x10"),
              std::string::npos);
    EXPECT_NE(message([] {
                  // Inline text has no file name, so the caller passes a name for the message to
                  // carry.
                  SvgRasterizer::RasterizeSvg("<svg xmlns='http://www.w3.org/2000/svg'/>", 4, 4,
                                              "empty");
              }).find("empty"),
              std::string::npos);
    EXPECT_NE(
        message([] { SvgRasterizer::RasterizeSvg("not xml at all", 4, 4, "junk"); }).find("junk"),
        std::string::npos);
}
