// Software rendering of a typical screen at 450 x 800: a full-screen background picture
// (world sprite through the camera), an interface panel, a fill bar and three text lines.
// Target: at most 3 ms a frame.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLook.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {

const char* kBackground =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="450" height="800" viewBox="0 0 450 800">
  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#6fb7e8"/><stop offset="1" stop-color="#3f8f3a"/></linearGradient></defs>
  <rect width="450" height="800" fill="url(#g)"/>
  <path d="M0 420 C 120 380 200 470 450 430 L 450 470 C 220 510 120 420 0 460 Z" fill="#c8a46a"/>
  <circle cx="80" cy="120" r="40" fill="#fff6" /><circle cx="360" cy="200" r="60" fill="#fff4"/>
</svg>)svg";
const char* kPanel =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="260" viewBox="0 0 400 260">
  <rect x="4" y="4" width="392" height="252" rx="24" fill="#2b3550" stroke="#f2d27a" stroke-width="6"/>
</svg>)svg";
const char* kBar =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="30" viewBox="0 0 300 30">
  <rect width="300" height="30" rx="15" fill="#f0b62e"/>
</svg>)svg";

std::string WriteArt() {
    auto dir = std::filesystem::temp_directory_path() / "ramparts_bench_render";
    std::filesystem::create_directories(dir / "bench");
    std::ofstream(dir / "bench/background.svg") << kBackground;
    std::ofstream(dir / "bench/panel.svg") << kPanel;
    std::ofstream(dir / "bench/bar.svg") << kBar;
    return dir.string();
}

SpriteQuad Quad(const std::string& sprite, Rect r) {
    SpriteQuad q;
    q.sprite = sprite;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.xMax(), r.y};
    q.corners[2] = {r.xMax(), r.yMax()};
    q.corners[3] = {r.x, r.yMax()};
    q.localRect = r;
    return q;
}

struct Hud : ICanvasPass {
    bool changingText = false;
    long frame = 0;
    Material fill{Material::kFillShader};
    void DrawCanvas(DrawContext& dc) override {
        MaterialLook::Draw(dc, Quad("bench/panel", {25, 270, 400, 260}), nullptr);
        fill.SetFloat("_FillAmount", 0.6f);
        MaterialLook::Draw(dc, Quad("bench/bar", {75, 300, 300, 30}), &fill);
        const std::string lines[3] = {
            "Idle Ramparts", "闲置城墙 Level 12",
            changingText ? fmt::format("Coins {}", 1000 + frame) : "Coins 1.25M"};
        float y = 470;
        for (const auto& line : lines) {
            TextStyle style;
            style.fontSize = 28;
            Vec2 size;
            TexturePtr t = dc.TextTexture(line, style, &size);
            const Vec2 q[4] = {
                {50, y}, {50 + size.x, y}, {50 + size.x, y + size.y}, {50, y + size.y}};
            if (t) dc.DrawQuad(t.get(), q, {0, 0, 1, 1}, Color::White());
            y -= 40;
        }
        frame++;
    }
};

void BM_SoftwareFrame(benchmark::State& state) {
    ScopedContext ctx;
    const std::string root = WriteArt();
    const auto oldRoots = Resources::Roots();
    Resources::SetRoots({root});
    {
        HeadlessPlatform platform(450, 800);
        Engine engine(&platform, std::make_unique<SimulatedWallClock>(0.0));
        RenderSystem render(platform);
        engine.AddSystem(&render);
        GameObject* camObj = engine.scene().CreateGameObject("Main Camera");
        camObj->SetTag(Camera::kMainCameraTag);
        camObj->AddComponent<Camera>()->orthographicSize = 400;
        auto* bg = engine.scene().CreateGameObject("background")->AddComponent<SpriteRenderer>();
        bg->sprite = "bench/background";
        bg->size = {450, 800};
        Hud hud;
        hud.changingText = state.range(0) != 0;
        CanvasPassList::Current().Add(&hud);
        engine.Frame(1 / 60.f);  // first frame rasterises the art
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) engine.Frame(1 / 60.f);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.counters["frame_ms"] = ms / double(std::max<int64_t>(1, state.iterations()));
        state.counters["draw_calls"] = render.lastDrawCalls();
        CanvasPassList::Current().Remove(&hud);
        engine.RemoveSystem(&render);
    }
    Resources::SetRoots(oldRoots);
}
BENCHMARK(BM_SoftwareFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("changing_text")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
