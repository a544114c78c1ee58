#pragma once
// A region of a picture on a grid of kGrid x kGrid cells (y down), so that a picture mostly
// off screen is rasterised only where it shows. Cells rather than pixels keep the region the
// same while a picture moves a little, and name the same stretch of art at every size.
#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

struct ArtRegion {
    static constexpr int kGrid = 32;
    int x0 = 0, y0 = 0, x1 = kGrid, y1 = kGrid;

    bool whole() const { return x0 <= 0 && y0 <= 0 && x1 >= kGrid && y1 >= kGrid; }
    constexpr bool operator==(const ArtRegion&) const = default;

    // The region's pixels in a width x height raster of the whole picture (at least one pixel).
    RectI Pixels(int width, int height) const {
        const int px0 = std::clamp(x0 * width / kGrid, 0, width - 1);
        const int py0 = std::clamp(y0 * height / kGrid, 0, height - 1);
        const int px1 = std::clamp(x1 * width / kGrid, px0 + 1, width);
        const int py1 = std::clamp(y1 * height / kGrid, py0 + 1, height);
        return {px0, py0, px1 - px0, py1 - py0};
    }
};

}  // namespace eng
