#pragma once
// Shared by the render tests: the fixture folder, pixel reads with a tolerance, and a guard
// that points the resource roots at the fixtures for one test.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ImageData.h"
#include "engine/resources/Resources.h"

namespace rendertest {

inline std::string DataDir() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "engine/render/data")
        .string();
}

using Rgba = std::array<int, 4>;

inline Rgba At(const eng::ImageData& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline ::testing::AssertionResult Near(const Rgba& got, const Rgba& want, int tol = 2) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[size_t(i)] - want[size_t(i)]) > tol)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << "," << got[1] << "," << got[2] << "," << got[3]
                   << ") want (" << want[0] << "," << want[1] << "," << want[2] << "," << want[3]
                   << ")";
    return ::testing::AssertionSuccess();
}

// Number of pixels in the rectangle whose colour is within `tol` of `want`.
inline int Count(const eng::ImageData& img, const Rgba& want, int x0 = 0, int y0 = 0, int x1 = -1,
                 int y1 = -1, int tol = 2) {
    if (x1 < 0) x1 = img.width;
    if (y1 < 0) y1 = img.height;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Near(At(img, x, y), want, tol)) n++;
    return n;
}

class ResourceRootsGuard {
  public:
    explicit ResourceRootsGuard(std::vector<std::string> roots) : m_old(eng::Resources::Roots()) {
        eng::Resources::SetRoots(std::move(roots));
    }
    ~ResourceRootsGuard() { eng::Resources::SetRoots(m_old); }

  private:
    std::vector<std::string> m_old;
};

}  // namespace rendertest
