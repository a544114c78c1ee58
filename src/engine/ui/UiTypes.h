#pragma once
// Small value types shared by the interface widgets.
#include <algorithm>

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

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
    bool operator==(const RectOffset&) const = default;
};

// The transform's local matrix, without trigonometry for the usual unrotated case.
inline Mat3 LocalMatrixOf(const Transform& t) {
    if (t.localRotationZ() != 0) return t.LocalMatrix();
    const Vec3 p = t.localPosition(), s = t.localScale();
    return {s.x, 0, 0, s.y, p.x, p.y};
}

// The axis-aligned bounds of rectangle `r` mapped through `m`.
inline Rect TransformedBounds(const Mat3& m, const Rect& r) {
    const Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                       m.Apply({r.x, r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline float& AxisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisOf(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace eng
