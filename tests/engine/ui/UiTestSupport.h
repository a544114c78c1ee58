/*
 * Runs a real engine and canvas for UI tests without a real renderer, and turns what the canvas
 * draws into data a test can compare. Scripted input steps wait in a queue; the engine's input
 * hook takes at most one from the front per call, so a press or a move is a queued step followed
 * by a frame. Drawing hands the canvas a fresh recorder, and each draw call becomes one entry in
 * its list. Tests then read texture names, corner points and texture coordinates from that list in
 * drawing order.
 */
#pragma once
// A canvas fixture with scripted pointer input, and a draw context that records what the
// canvas draws instead of drawing it.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace uitest {

using namespace eng;

struct FakeTexture : Texture {
    std::string name;
    int w, h;
    FakeTexture(std::string n, int w_, int h_) : name(std::move(n)), w(w_), h(h_) {}
    int Width() const override { return w; }
    int Height() const override { return h; }
};

// Textures made from image data all get the name "generated", so a test can tell them from
// sprites, which carry their path, and from flat colour.
struct NullRenderer : IRenderer {
    TexturePtr CreateTexture(const ImageData& i) override {
        return std::make_shared<FakeTexture>("generated", i.width, i.height);
    }
    int OutputWidth() const override { return 640; }
    int OutputHeight() const override { return 1136; }
    void Clear(Color) override {}
    void DrawGeometry(const Texture*, const Vertex*, int, const int*, int, BlendMode) override {}
    void SetClip(std::optional<RectI>) override {}
    void Present() override {}
    bool ReadPixels(ImageData&) override { return false; }
};

// Filled by brace lists in field order, so a new or moved field means changing the lists below.
// Only Triangles fills indices and uvs, and only PushClip fills clip.
struct DrawOp {
    enum Kind { Quad, Triangles, PushClip, PopClip } kind;
    std::string texture;  // "" for flat colour
    Color color;
    std::vector<Vec2> points;  // quad corners or triangle vertices
    std::vector<int> indices;
    std::vector<Vec2> uvs;
    Rect clip;
};

struct RecordingDrawContext : DrawContext {
    NullRenderer r;
    std::vector<DrawOp> ops;
    // A path missing here reports no art size. Sizes must be entered before DrawCanvas runs, so a
    // test that needs them makes its own context instead of calling Draw.
    std::map<std::string, Vec2> artSizes;
    int width = 640, height = 1136;

    IRenderer& renderer() override { return r; }
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    TexturePtr Sprite(const std::string& path, int w, int h) override {
        return std::make_shared<FakeTexture>(path, w, h);
    }
    TexturePtr Silhouette(const std::string& path, int w, int h) override {
        return std::make_shared<FakeTexture>("silhouette:" + path, w, h);
    }
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override {
        return TextMetrics::Estimate(utf8, style);
    }
    // A line is recorded as one quad named "text:" and the text, over its estimated box.
    void DrawTextLine(std::string_view utf8, const TextStyle& style, const Mat3& m,
                      Color color) override {
        const Vec2 s = TextMetrics::Estimate(utf8, style);
        // Corners go lower left, lower right, upper right, upper left: local y grows downwards, so
        // s.y is the bottom edge. For text flush in the lower right of a 160 x 100 box centred at
        // (320, 568), points[1] is (400, 518).
        ops.push_back({DrawOp::Quad,
                       "text:" + std::string(utf8),
                       color,
                       {m.Apply({0, s.y}), m.Apply({s.x, s.y}), m.Apply({s.x, 0}), m.Apply({0, 0})},
                       {},
                       {},
                       {}});
    }
    std::optional<Vec2> ArtSize(const std::string& path) override {
        auto it = artSizes.find(path);
        if (it == artSizes.end()) return std::nullopt;
        return it->second;
    }
    // The cast is unchecked, so a texture drawn must be a FakeTexture, as those made by this
    // context and its renderer are.
    static std::string Name(const Texture* t) {
        return t ? static_cast<const FakeTexture*>(t)->name : "";
    }
    void DrawQuad(const Texture* tex, const Vec2 c[4], Rect, Color color, BlendMode) override {
        ops.push_back({DrawOp::Quad, Name(tex), color, {c[0], c[1], c[2], c[3]}, {}, {}, {}});
    }
    void DrawTriangles(const Texture* tex, const std::vector<Vertex>& v,
                       const std::vector<int>& idx, BlendMode) override {
        DrawOp op{DrawOp::Triangles, Name(tex), v.empty() ? Color{} : v[0].color, {}, idx, {}, {}};
        for (const Vertex& x : v) {
            op.points.push_back(x.pos);
            op.uvs.push_back(x.uv);
        }
        ops.push_back(op);
    }
    void PushClip(Rect rect) override {
        ops.push_back({DrawOp::PushClip, "", {}, {}, {}, {}, rect});
    }
    void PopClip() override { ops.push_back({DrawOp::PopClip, "", {}, {}, {}, {}, {}}); }

    // Names of the textures drawn, in order ("" for flat colour rectangles).
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const DrawOp& op : ops)
            if (op.kind == DrawOp::Quad || op.kind == DrawOp::Triangles) out.push_back(op.texture);
        return out;
    }
};

// A 640 x 1136 screen (scale 1) with a root canvas, raycaster and event system. Input is
// queued per frame and fed through the engine's input hook.
struct UiFixture : ::testing::Test {
    // Declared before the engine, so it is built first and destroyed last.
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0)};
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
    std::deque<std::function<void(Input&)>> pending;

    UiFixture() {
        engine.SetScreenSize(640, 1136);
        engine.SetInputHook([this](Input& in, AppEvents&) {
            if (pending.empty()) return;
            // Taken off the queue before it runs, so a step may queue another for a later frame.
            // An empty function gives a frame without input.
            auto fn = std::move(pending.front());
            pending.pop_front();
            if (fn) fn(in);
        });
        root = engine.scene().CreateGameObject("UIRoot");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        root->AddComponent<EventSystem>();
        canvas->UpdateLayout();
    }

    Scene& scene() { return engine.scene(); }

    // An object with a rectangle of `size` at `pos` (anchored at the parent's centre).
    GameObject* Node(const std::string& name, GameObject* parent = nullptr, Vec2 size = {100, 100},
                     Vec2 pos = {0, 0}) {
        // Without a parent the node hangs on the root, so (0, 0) is the screen point (320, 568): a
        // 200 x 100 node there spans x 220..420 and y 518..618.
        GameObject* go = scene().CreateGameObject(name, &(parent ? parent : root)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    template <class T>
    T* Add(GameObject* go) {
        return go->AddComponent<T>();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
    }
    void Queue(std::function<void(Input&)> fn) { pending.push_back(std::move(fn)); }
    // One frame each.
    void Down(Vec2 p) {
        // The frame runs the oldest queued step, so this press lands now only if nothing was
        // queued before it.
        Queue([p](Input& in) { in.PointerDown(p); });
        Frame();
    }
    void MoveTo(Vec2 p) {
        Queue([p](Input& in) { in.PointerMove(p); });
        Frame();
    }
    void Up(Vec2 p) {
        Queue([p](Input& in) { in.PointerUp(p); });
        Frame();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // Screen point of the centre of `go`'s rectangle.
    static Vec2 Centre(GameObject* go) {
        return go->GetComponent<RectTransform>()->WorldBounds().center();
    }

    // Runs no frame first, so changes that wait for an update need a Frame call before this.
    RecordingDrawContext Draw() {
        RecordingDrawContext dc;
        canvas->DrawCanvas(dc);
        return dc;
    }
};

inline void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace uitest
