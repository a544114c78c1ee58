// Interface costs of the game: one drawn frame of the start screen in the headless
// renderer, building a window from its (cached) template, and one recycling pass of a
// pooled list of a thousand rows (a backdrop and a text each, filled as they come into view)
// scrolled about one row per pass.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/ui/PreloadWindow.h"
#include "game/ui/RegisterGameUi.h"
#include "game/ui/ScrollViewTool.h"
#include "game/ui/UIRoot.h"

namespace {

// Member order matters here: the engine takes a pointer to the platform and the renderer a
// reference to it, so the platform is built before both and outlives them.
struct Run {
    eng::ScopedContext ctx;
    eng::HeadlessPlatform platform{450, 800};
    eng::Engine engine{&platform, std::make_unique<eng::SimulatedWallClock>(1e9)};
    eng::RenderSystem render{platform};
    UIRoot* root = nullptr;

    // Components and language are set up before the root exists, so whatever is built under it
    // finds both in place. The closing frame keeps first-frame work out of the timed loops.
    Run() {
        engine.AddSystem(&render);
        eng::TweenManager::Install(engine);
        RegisterGameUiComponents();
        GameLocalizationWrap::LoadLanguageResource("en");
        GameLocalizationWrap::SelectLanguage("en");
        root = UIRoot::CreateRoot(engine.scene());
        engine.Frame(1 / 60.f);
    }
    // The renderer is declared after the engine and so is destroyed first; it is taken out here
    // while both are still alive.
    ~Run() { engine.RemoveSystem(&render); }
};

void BM_StartScreenFrame(benchmark::State& state) {
    Run run;
    PreloadWindow* w = PreloadWindow::Show();
    for (int i = 0; i < 3; ++i) run.engine.Frame(1 / 60.f);  // textures made
    for (auto _ : state) {
        w->sp->fillAmount = 0.5f;  // stays on the start screen
        run.engine.Frame(1 / 60.f);
    }
    // This is the count of the last frame drawn, not a sum or an average over the passes.
    state.counters["drawCalls"] = run.render.lastDrawCalls();
}
BENCHMARK(BM_StartScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildStartScreenFromTemplate(benchmark::State& state) {
    Run run;
    // Loading ahead of the loop leaves only instantiation and teardown to be timed.
    eng::TemplateLoader::Load("UI/PreloadWindow");
    for (auto _ : state) {
        eng::GameObject* go =
            eng::TemplateLoader::Instantiate("UI/PreloadWindow", &run.root->transform());
        // Teardown is part of the measured time. Without it each pass would leave another window
        // under the root.
        run.engine.scene().DestroyImmediate(go);
    }
}
BENCHMARK(BM_BuildStartScreenFromTemplate)->Unit(benchmark::kMicrosecond);

void BM_PooledListRecyclePass(benchmark::State& state) {
    Run run;
    using TB = eng::TemplateBuilder;
    // The row template sits beside the viewport, not inside the content. Without gaps, a 600 high
    // list shows 600 / 120 = 5 whole rows.
    TB("list")
        .Component("RectTransform", {{"sizeDelta", {600, 600}}})
        .Component("ScrollRect", {{"content", "viewport/content:RectTransform"},
                                  {"viewport", "viewport:RectTransform"},
                                  {"horizontal", false}})
        .Component("ScrollViewTool", {{"item", "item:ScrollViewItem"}, {"maxReuse", 8}})
        .Child(TB("viewport")
                   .Component("RectTransform", {{"anchorMin", {0, 0}},
                                                {"anchorMax", {1, 1}},
                                                {"pivot", {0, 1}},
                                                {"sizeDelta", {0, 0}}})
                   .Child(TB("content").Component("RectTransform", {{"anchorMin", {0, 1}},
                                                                    {"anchorMax", {1, 1}},
                                                                    {"pivot", {0, 1}},
                                                                    {"sizeDelta", {0, 0}}})))
        .Child(TB("item")
                   .Component("RectTransform", {{"anchorMin", {0, 1}},
                                                {"anchorMax", {0, 1}},
                                                {"pivot", {0, 1}},
                                                {"sizeDelta", {600, 120}}})
                   .Component("Image", {{"color", "#000000a0"}})
                   .Component("ScrollViewItem")
                   .Child(TB("label")
                              .Component("RectTransform", {{"sizeDelta", {560, 100}}})
                              .Component("Text", {{"fontSize", 36}})))
        .Register("Bench/List");
    auto* tool = eng::TemplateLoader::Instantiate("Bench/List", &run.root->transform())
                     ->GetComponent<ScrollViewTool>();
    std::vector<std::string> data;
    for (int i = 0; i < 1000; ++i) data.push_back(std::to_string(i));
    // Each row shown is filled as a real list fills it: its text and its colour.
    tool->setItem(data, [](int index, const std::string& id, eng::GameObject* go) {
        // A recycled row still carries the look of the row it showed before, so colour and text
        // are both set on every fill.
        go->GetComponent<eng::Image>()->color =
            index % 2 ? eng::Color{0, 0, 0, 0.6f} : eng::Color{0.2f, 0.1f, 0, 0.6f};
        go->transform().Find("label")->gameObject().GetComponent<eng::Text>()->text =
            "Player " + id;
    });
    eng::Transform& content = tool->scrollView->content->transform();
    // The step is a little under the 120 row height, so some passes bring no new row into view.
    float y = 0, step = 97;
    for (auto _ : state) {
        y += step;
        // The scroll bounces between the ends: 1134 steps reach 109998, the next gives 110095 and
        // turns it back, and at -97 it turns again. One step returns y inside the range, so it
        // can't flip twice in a row. The upper limit stays short of the 1000 * 120 = 120000 the
        // rows take up.
        if (y > 110000 || y < 0) step = -step;
        content.SetLocalPosition({0, y, 0});
        // No engine frame runs in this loop, so drawing is not in the figure.
        tool->reuseUpdate(1);
    }
}
// With no unit given, this one reports in nanoseconds, unlike the two above.
BENCHMARK(BM_PooledListRecyclePass);

}  // namespace

// This defines main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
