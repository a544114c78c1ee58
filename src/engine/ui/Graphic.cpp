/*
 * Draws a graphic on its object's rectangle and tests points against it. Draw drops what is fully
 * transparent; OnDraw then has OnPopulateMesh fill a mesh, asks MainTexture for a texture and
 * hands both to DrawMesh, which moves the vertices into world space and submits them. The mesh and
 * vertex buffers are shared through UiState and refilled for each graphic.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiState.h"

namespace eng {

void Graphic::Awake() {
    RectTransform& rt = RectTransform::Ensure(gameObject());
    m_rt = &rt;
    // Canvas draws this list in order, so of several graphics on one object the last to awake lies
    // on top.
    rt.parts().graphics.push_back(this);
}

RectTransform* Graphic::rectTransform() const {
    // The rectangle is looked up again when the stored handle is empty, for instance before Awake.
    if (RectTransform* rt = m_rt.Get()) return rt;
    m_rt = gameObject().GetComponent<RectTransform>();
    return m_rt.Get();
}

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(gameObject());
}

Material& Graphic::material() {
    if (!m_material) m_material.emplace();
    return *m_material;
}

bool Graphic::RaycastContains(Vec2 screen) const {
    const RectTransform* rt = rectTransform();
    return rt && HitsLocalPoint(rt->ScreenToLocal(screen), rt->rect());
}

Color Graphic::DrawColor(const UiDrawArgs& args) const {
    Color c = color * m_tint;
    c.a *= args.alpha;
    return c;
}

Vec2 Graphic::PixelSize(const Rect& local, const Mat3& world) {
    // Transformed edge lengths take in scale and rotation: 100 x 50 under a scale of 2 gives 200 x
    // 100.
    const Vec2 ex = world.ApplyVector({local.w, 0}), ey = world.ApplyVector({0, local.h});
    return {ex.Length(), ey.Length()};
}

void Graphic::Draw(DrawContext& dc, const UiDrawArgs& args) {
    if (DrawColor(args).a <= 0) return;
    OnDraw(dc, args);
}

void Graphic::OnPopulateMesh(UiMesh& mesh) {
    if (const RectTransform* rt = rectTransform()) mesh.AddRect(rt->rect(), color);
}

TexturePtr Graphic::MainTexture(DrawContext&, Vec2) {
    return nullptr;
}

void Graphic::OnDraw(DrawContext& dc, const UiDrawArgs& args) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    UiMesh& mesh = UiState::Current().scratchMesh;
    // The previous graphic's triangles are still in the shared mesh and would be drawn again.
    mesh.Clear();
    OnPopulateMesh(mesh);
    if (mesh.empty()) return;
    TexturePtr tex = MainTexture(dc, PixelSize(rt->rect(), args.world));
    DrawMesh(dc, args, mesh, tex.get());
}

void Graphic::DrawMesh(DrawContext& dc, const UiDrawArgs& args, const UiMesh& mesh,
                       const Texture* tex) {
    // Vertex colours carry the graphic's own colour; the tint and group alpha are applied here.
    std::vector<Vertex>& out = UiState::Current().scratchVertices;
    out.resize(mesh.vertices.size());
    // Leaves out `color`, which the vertices already hold; with it, an alpha of 0.5 would be
    // applied twice and come out as 0.25.
    Color k = m_tint;
    k.a *= args.alpha;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        out[i] = {args.world.Apply(v.pos), v.color * k, v.uv};
    }
    dc.DrawTriangles(tex, out, mesh.indices);
}

}  // namespace eng
