#include "game/ui/UICircleImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

void UICircleImage::Awake() {
    eng::Image::Awake();
    if (const eng::RectTransform* rt = rectTransform()) TakeRect(rt->rect());
}

void UICircleImage::TakeRect(const eng::Rect& r) {
    if (m_hasRect && r == m_rect) return;
    m_rect = r;
    m_hasRect = true;
    Thickness = std::clamp(Thickness, 0.f, std::max(0.f, r.w * 0.5f));
}

void UICircleImage::OnDraw(eng::DrawContext& dc, const eng::UiDrawArgs& args) {
    // Always through the mesh, whatever the image type: past Image's own drawing on purpose.
    eng::Graphic::OnDraw(dc, args);  // NOLINT(bugprone-parent-virtual-call)
}

void UICircleImage::BuildMesh(eng::UiMesh& mesh) {
    const eng::RectTransform* rt = rectTransform();
    if (!rt || Segements <= 0) return;
    const eng::Rect r = rt->rect();
    TakeRect(r);
    if (r.w <= 0 || r.h <= 0) return;

    // Texture coordinates follow the position; without a sprite they are all 0.
    const bool textured = !sprite.empty();
    const eng::Vec2 uvScale = textured ? eng::Vec2{1 / r.w, 1 / r.h} : eng::Vec2{};
    const eng::Color c = color;
    auto add = [&](eng::Vec2 p) {
        p.x = std::clamp(p.x, r.x, r.xMax());
        p.y = std::clamp(p.y, r.y, r.yMax());
        const eng::Vec2 up{uvScale.x * (p.x - r.x), uvScale.y * (p.y - r.y)};
        // Mesh coordinates run down from the top of the texture.
        return mesh.AddVertex(p, c, textured ? eng::Vec2{up.x, 1 - up.y} : eng::Vec2{});
    };

    // Wedges of a full step each, the last one cut so the arc spans exactly FillPercent of
    // the turn: a half disc of 50 steps is 25 wedges, 180 degrees.
    const float fill = std::clamp(FillPercent, 0.f, 1.f);
    const bool whole = fill == 1;
    const int wedges = int(std::ceil(fill * float(Segements)));
    const int n = whole ? Segements : wedges + 1;  // points on the arc
    const float radius = std::min(r.w, r.h) * 0.5f;
    const eng::Vec2 pivot = rt->pivot();
    const eng::Vec2 centre{(pivot.x - CenterPivot) * r.w, (pivot.y - CenterPivot) * r.h};
    const float turn = 2 * 3.14159265358979f;
    const float step = turn / float(Segements);
    auto at = [&](int i, float rad) {
        const float a = std::min(float(i) * step, fill * turn);
        return eng::Vec2{centre.x + std::cos(a) * rad, centre.y + std::sin(a) * rad};
    };
    const int base = int(mesh.vertices.size());
    if (wedges <= 0) return;

    if (Fill) {
        add(centre);
        for (int i = 0; i < n; ++i) add(at(i, radius));
        for (int i = 1; i <= n - 1; ++i) mesh.AddTriangle(base + i, base, base + i + 1);
        if (whole) mesh.AddTriangle(base + n, base, base + 1);
        return;
    }
    for (int i = 0; i < n; ++i) {
        add(at(i, radius - Thickness));
        add(at(i, radius));
    }
    for (int k = 0; k + 3 < 2 * n; k += 2) {
        mesh.AddTriangle(base + k + 1, base + k, base + k + 3);
        mesh.AddTriangle(base + k, base + k + 2, base + k + 3);
    }
    if (whole) {
        mesh.AddTriangle(base + 2 * n - 1, base + 2 * n - 2, base + 1);
        mesh.AddTriangle(base + 2 * n - 2, base, base + 1);
    }
}
