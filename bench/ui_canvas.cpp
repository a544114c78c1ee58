// Per-frame cost of the interface: laying out, raycasting and drawing a window with a long
// scrolling list (rows of a background, an icon button and two texts), into a draw context
// that only counts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/DrawContext.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace eng;

namespace {

// Holds a width and height but no pixels, so code that asks a texture for its size gets an answer
// without any picture being stored.
struct CountTexture : Texture {
    int w, h;
    CountTexture(int w_, int h_) : w(w_), h(h_) {}
    int Width() const override { return w; }
    int Height() const override { return h; }
};

// Drawing, clipping and presenting do nothing here, so the timings hold the interface's own work
// and no pixel work. ReadPixels returns false because there is never a picture to hand back. The
// output size matches the 1080 x 2340 that the draw context and Window use; keep the three equal.
struct NullRenderer : IRenderer {
    TexturePtr CreateTexture(const ImageData& i) override {
        return std::make_shared<CountTexture>(i.width, i.height);
    }
    int OutputWidth() const override { return 1080; }
    int OutputHeight() const override { return 2340; }
    void Clear(Color) override {}
    void DrawGeometry(const Texture*, const Vertex*, int, const int*, int, BlendMode) override {}
    void SetClip(std::optional<RectI>) override {}
    void Present() override {}
    bool ReadPixels(ImageData&) override { return false; }
};

// Hands out one shared texture, as a warm texture cache would.
struct CountingDrawContext : DrawContext {
    NullRenderer r;
    TexturePtr tex = std::make_shared<CountTexture>(64, 64);
    // Goes up by one per text line, quad or triangle list, however many vertices the call carries.
    // It is never reset, so a reader has to divide by the number of passes drawn.
    long draws = 0;
    IRenderer& renderer() override { return r; }
    int screenWidth() const override { return 1080; }
    int screenHeight() const override { return 2340; }
    TexturePtr Sprite(const std::string&, int, int) override { return tex; }
    TexturePtr Silhouette(const std::string&, int, int) override { return tex; }
    Vec2 MeasureText(std::string_view s, const TextStyle& st) override {
        return TextMetrics::Estimate(s, st);
    }
    void DrawTextLine(std::string_view, const TextStyle&, const Mat3&, Color) override { draws++; }
    void DrawQuad(const Texture*, const Vec2*, Rect, Color, BlendMode) override { draws++; }
    void DrawTriangles(const Texture*, const std::vector<Vertex>&, const std::vector<int>&,
                       BlendMode) override {
        draws++;
    }
    // Clips are neither applied nor counted, so pushing or popping one leaves the draw count as it
    // was.
    void PushClip(Rect) override {}
    void PopClip() override {}
};

struct Window {
    // Declared before the engine, so it is constructed first and destroyed last; the engine lives
    // wholly inside this context.
    ScopedContext ctx;
    // Built with a null renderer: the benchmarks draw by handing a CountingDrawContext to the
    // canvas themselves.
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(0.0)};
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;

    GameObject* Node(const std::string& name, GameObject* parent, Vec2 size) {
        GameObject* go = engine.scene().CreateGameObject(name, &parent->transform());
        go->AddComponent<RectTransform>()->SetSizeDelta(size);
        return go;
    }

    explicit Window(int rows) {
        engine.SetScreenSize(1080, 2340);
        GameObject* root = engine.scene().CreateGameObject("UIRoot");
        canvas = root->AddComponent<Canvas>();
        raycaster = root->AddComponent<GraphicRaycaster>();
        GameObject* view = Node("view", root, {600, 900});
        view->AddComponent<Image>();
        view->AddComponent<Mask>();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = Node("content", view, {0, 0});
        auto* crt = content->GetComponent<RectTransform>();
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        scroll->content = crt;
        auto* group = content->AddComponent<VerticalLayoutGroup>();
        // Rows keep the 120 height given to Node. With the spacing of 8 they repeat every 128
        // units, so 20 rows take 20 * 120 + 19 * 8 = 2552 and 120 rows take 15352, both far more
        // than the view's 900.
        group->childControlHeight = false;
        group->spacing = 8;
        for (int i = 0; i < rows; ++i) {
            GameObject* row = Node("row" + std::to_string(i), content, {600, 120});
            row->AddComponent<Image>()->sprite = "art/ui/row";
            GameObject* icon = Node("icon", row, {90, 90});
            icon->AddComponent<Image>()->sprite = "art/ui/icon";
            icon->AddComponent<Button>();
            auto* name = Node("name", row, {300, 40})->AddComponent<Text>();
            name->text = "Defender " + std::to_string(i);
            auto* price = Node("price", row, {200, 40})->AddComponent<Text>();
            // Text differs from row to row, from "1000K" in row 0 to "5403K" in row 119 (1000 +
            // 119 * 37), so rows do not share one price string.
            price->text = std::to_string(1000 + i * 37) + "K";
        }
        // Lays the tree out once before any timing, because BM_Raycast and BM_Draw never call for
        // a layout themselves.
        canvas->UpdateLayout();
    }
};

// Nothing changes between passes, so this times repeated layout of an unchanged tree. Items are
// rows, which makes the 20 and 120 row results comparable per row.
void BM_Layout(benchmark::State& state) {
    Window w(int(state.range(0)));
    for (auto _ : state) w.canvas->UpdateLayout();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Layout)->Arg(20)->Arg(120);

void BM_Raycast(benchmark::State& state) {
    Window w(int(state.range(0)));
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        // The point is at half the screen's width and 130 from its vertical middle (1170). The
        // hits vector lives outside the loop, so its storage can be reused from pass to pass.
        w.raycaster->Raycast({540, 1300}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_Raycast)->Arg(20)->Arg(120);

void BM_Draw(benchmark::State& state) {
    Window w(int(state.range(0)));
    CountingDrawContext dc;
    for (auto _ : state) w.canvas->DrawCanvas(dc);
    // The total covers every pass, so 50 passes that made 1000 draws would report 20.
    state.counters["drawsPerFrame"] = double(dc.draws) / double(state.iterations());
}
BENCHMARK(BM_Draw)->Arg(20)->Arg(120);

// Runs one 60 Hz engine step and then draws the canvas, so each pass draws the state that step
// left behind.
void BM_Frame(benchmark::State& state) {
    Window w(int(state.range(0)));
    CountingDrawContext dc;
    for (auto _ : state) {
        w.engine.Frame(1 / 60.f);
        w.canvas->DrawCanvas(dc);
    }
}
BENCHMARK(BM_Frame)->Arg(20)->Arg(120);

}  // namespace

BENCHMARK_MAIN();
