#pragma once
// A block of straight-alpha RGBA8 pixels in memory, row 0 at the top.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ImageData {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

}  // namespace eng
