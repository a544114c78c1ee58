/*
 * Draws a picture or a flat colour in one of two ways. A simple image becomes a single quad handed
 * to the material look, while a filled one goes through the base class, which asks for a mesh and
 * a texture. Both fit the picture with DrawRect and the art size that OnDraw stores first, so a
 * mesh built without that step would use the size of an earlier draw.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MaterialLook.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Local y runs up while v runs down from the picture's top, hence the flip. A rectangle without
// width or height gives 0 instead of dividing by zero.
Vec2 UvOf(const Rect& r, Vec2 p) {
    const float u = r.w != 0 ? (p.x - r.x) / r.w : 0;
    const float v = r.h != 0 ? 1 - (p.y - r.y) / r.h : 0;
    return {u, v};
}

// The point of the unit square's edge in direction `angle` (radians), mapped onto `r`: the pie is
// cut in the picture's own proportions, so 1/8 reaches a corner.
Vec2 EdgePoint(const Rect& r, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // The larger of the two is at least about 0.707, so the divisions below are never by zero.
    const float m = std::max(std::fabs(c), std::fabs(s));
    const Vec2 centre = r.center();
    return {centre.x + c / m * r.w * 0.5f, centre.y + s / m * r.h * 0.5f};
}

}  // namespace

// Shrinks one side to the art's ratio and shares the spare room out by the pivot. Art of 200 x 100
// in a 100 x 100 rectangle with pivot 0.5 gives height 50, moved up by 25. Unknown (zero) art size
// leaves the rectangle whole.
Rect Image::DrawRect(const Rect& r, Vec2 art) const {
    if (!preserveAspect || art.x <= 0 || art.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    const RectTransform* rt = rectTransform();
    const Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
    const float artRatio = art.x / art.y, rectRatio = r.w / r.h;
    Rect out = r;
    if (artRatio > rectRatio) {
        out.h = r.w / artRatio;
        out.y += (r.h - out.h) * pivot.y;
    } else {
        out.w = r.h * artRatio;
        out.x += (r.w - out.w) * pivot.x;
    }
    return out;
}

TexturePtr Image::MainTexture(DrawContext& dc, Vec2 pixelSize) {
    if (sprite.empty()) return nullptr;
    return dc.Sprite(sprite, std::max(1, int(std::ceil(pixelSize.x))),
                     std::max(1, int(std::ceil(pixelSize.y))));
}

void Image::OnDraw(DrawContext& dc, const UiDrawArgs& args) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    // Cleared on each draw so that a changed sprite never keeps the old proportions.
    m_artSize = {};
    if (preserveAspect && !sprite.empty())
        if (auto s = dc.ArtSize(sprite)) m_artSize = *s;
    if (type == Type::Filled) {
        Graphic::OnDraw(dc, args);
        return;
    }
    const Rect r = DrawRect(rt->rect(), m_artSize);
    if (r.w == 0 || r.h == 0) return;
    SpriteQuad q;
    q.sprite = &sprite;
    const Mat3& w = args.world;
    q.corners[0] = w.Apply({r.x, r.y});
    q.corners[1] = w.Apply({r.xMax(), r.y});
    q.corners[2] = w.Apply({r.xMax(), r.yMax()});
    q.corners[3] = w.Apply({r.x, r.yMax()});
    q.color = DrawColor(args);
    // Hole positions are given in the root canvas's local space.
    const Vec2 a = args.screenToCanvas.Apply(q.corners[0]),
               b = args.screenToCanvas.Apply(q.corners[2]);
    // The transform may turn or mirror the corners, so the minimum and the absolute difference
    // keep the size from going negative.
    q.localRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                   std::fabs(b.y - a.y)};
    MaterialLook::Draw(dc, q, m_material ? &*m_material : nullptr);
}

void Image::OnPopulateMesh(UiMesh& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = DrawRect(rt->rect(), m_artSize);
    const float amount = type == Type::Filled ? Clamp01(fillAmount) : 1.f;
    if (amount <= 0) return;
    if (amount >= 1) {
        mesh.AddRect(r, color);
        return;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            Rect part = r;
            part.w = r.w * amount;
            if (fillOrigin == 1) part.x = r.xMax() - part.w;
            // The texture window moves with the visible part, so the picture is uncovered, not
            // squeezed. At amount 0.25 from the right, u starts at 0.75 and spans 0.25.
            const float u0 = (part.x - r.x) / r.w;
            mesh.AddRect(part, color, {u0, 0, amount, 1});
            break;
        }
        case FillMethod::Vertical: {
            Rect part = r;
            part.h = r.h * amount;
            if (fillOrigin == 1) part.y = r.yMax() - part.h;
            const float vTop = 1 - (part.yMax() - r.y) / r.h;
            mesh.AddRect(part, color, {0, vTop, 1, amount});
            break;
        }
        case FillMethod::Radial360:
            AddRadial(mesh, r, amount);
            break;
    }
}

// Builds a fan of triangles around the centre. A quarter clockwise from the bottom has steps 0,
// pi/4 and pi/2: bottom middle, bottom left corner, left middle, which makes two triangles.
// Without the corner's own point the fan would cut straight across it.
void Image::AddRadial(UiMesh& mesh, const Rect& r, float amount) const {
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.f : 1.f;
    const float sweep = amount * 2 * kPi;
    // Boundary points: the start, every corner passed, the end.
    std::vector<float> steps{0};
    for (int k = 0; k < 4; ++k) {
        const float corner = kPi / 4 + float(k) * kPi / 2;
        // fmod keeps the sign of its input, so negative results are turned into the distance
        // travelled from the start, within one turn.
        float s = std::fmod(dir * (corner - start), 2 * kPi);
        if (s < 0) s += 2 * kPi;
        if (s > 0 && s < sweep) steps.push_back(s);
    }
    steps.push_back(sweep);
    // Corners were found in a fixed order, not in the order the sweep meets them.
    std::sort(steps.begin(), steps.end());
    const Vec2 centre = r.center();
    const int c = mesh.AddVertex(centre, color, UvOf(r, centre));
    int prev = -1;
    for (float s : steps) {
        const Vec2 p = EdgePoint(r, start + dir * s);
        const int v = mesh.AddVertex(p, color, UvOf(r, p));
        if (prev >= 0) mesh.AddTriangle(c, prev, v);
        prev = v;
    }
}

}  // namespace eng
