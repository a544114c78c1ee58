#pragma once
// Small value types shared by the interface widgets.
#include "engine/core/Math.h"

namespace eng {

// Where content sits inside a rectangle; the value / 3 is the row (upper, middle, lower) and the
// value % 3 the column (left, centre, right).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
// 0 upper, 0.5 middle, 1 lower (measured downwards from the top).
inline float AnchorFromTop(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

inline float& AxisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisOf(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace eng
