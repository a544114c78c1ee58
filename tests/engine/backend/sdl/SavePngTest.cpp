// The screenshot writer: what it writes reads back as the same pixels, through zlib's own
// checks and through SDL_image, for images deflated whole and in strips.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/backend/sdl/SavePng.h"

using namespace eng;

namespace {

// PNG stores its integers with the most significant byte first, so shifting the bytes works
// whatever the host's byte order.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The RGBA rows of a PNG written by SavePng (no filter, no interlace), checked strictly.
ImageData ReadBack(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), {});
    ImageData img;
    std::vector<unsigned char> idat;
    // Starts after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, n bytes of
    // body and a 4-byte CRC, or 12 + n in all, so an empty closing chunk still passes the bound.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t n = U32(&png[at]);
        const std::string type(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
        const unsigned char* body = &png[at + 8];
        // The checksum covers the type and the body but not the length, so it is carried from one
        // to the other.
        EXPECT_EQ(crc32(crc32(0, &png[at + 4], 4), body, n), U32(body + n)) << type;
        if (type == "IHDR") img.width = int(U32(body)), img.height = int(U32(body + 4));
        // The bodies of all IDAT chunks form a single zlib stream, so they are joined before
        // inflating.
        if (type == "IDAT") idat.insert(idat.end(), body, body + n);
        at += 12 + n;
    }
    // Each row begins with one filter byte. A 3x2 image has rows of 13 bytes and inflates to 26.
    const size_t row = size_t(img.width) * 4 + 1;
    std::vector<unsigned char> raw(row * size_t(img.height));
    uLongf size = uLongf(raw.size());
    // Inflating also verifies the stream's closing Adler-32, which must hold across strips that
    // were deflated separately.
    EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), uLong(idat.size())), Z_OK);
    EXPECT_EQ(size, raw.size());
    for (int y = 0; y < img.height; ++y) {
        EXPECT_EQ(raw[size_t(y) * row], 0);
        img.rgba.insert(img.rgba.end(), raw.begin() + long(size_t(y) * row + 1),
                        raw.begin() + long(size_t(y + 1) * row));
    }
    return img;
}

}  // namespace

TEST(SavePng, WhatIsWrittenReadsBackTheSame) {
    for (auto [w, h] : {std::pair{3, 2}, std::pair{450, 800}, std::pair{1001, 333}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ImageData img;
        img.width = w;
        img.height = h;
        img.rgba.resize(size_t(w) * size_t(h) * 4);
        uint32_t seed = 12345;
        for (size_t i = 0; i < img.rgba.size(); ++i) {
            // The fixed seed and wrapping unsigned arithmetic produce the same image on every run.
            // Bytes 0 to 4095 are noise, the next 8192 are flat, and the pattern repeats.
            seed = seed * 1103515245u + 12345u;
            // Flat bands with noise between them, as a screen has both.
            img.rgba[i] = (i / 4096) % 3 == 0 ? uint8_t(seed >> 24) : uint8_t(i / 9000);
        }
        const std::string file = ::testing::TempDir() + "savepng_" + std::to_string(w) + "x" +
                                 std::to_string(h) + ".png";
        std::string error;
        ASSERT_TRUE(SavePng(img, file, &error)) << error;
        const ImageData back = ReadBack(file);
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_TRUE(back.rgba == img.rgba);

        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        // This format puts the bytes in R, G, B, A order on any host, matching the image's own
        // layout.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr);
        bool same = rgba->w == w && rgba->h == h;
        // Rows are compared one at a time because the surface's pitch may be wider than w * 4
        // bytes.
        for (int y = 0; same && y < h; ++y)
            same = std::memcmp(static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                               img.rgba.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4) == 0;
        EXPECT_TRUE(same);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
}
