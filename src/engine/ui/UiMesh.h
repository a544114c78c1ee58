#pragma once
// Triangles of one graphic in its local space (y up), before the canvas moves them to the screen.
// Texture coordinates run 0..1 with v down from the top of the texture.
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

struct UiMesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    int AddVertex(Vec2 pos, Color color, Vec2 uv) {
        vertices.push_back({pos, color, uv});
        return int(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // A rectangle with the given part of the texture (uv.x, uv.y = top-left).
    void AddRect(const Rect& r, Color color, Rect uv = {0, 0, 1, 1}) {
        const int i = AddVertex({r.x, r.y}, color, {uv.x, uv.y + uv.h});
        AddVertex({r.xMax(), r.y}, color, {uv.x + uv.w, uv.y + uv.h});
        AddVertex({r.xMax(), r.yMax()}, color, {uv.x + uv.w, uv.y});
        AddVertex({r.x, r.yMax()}, color, {uv.x, uv.y});
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i, i + 2, i + 3);
    }
};

}  // namespace eng
