#pragma once
// A headless run that draws: its own context, a 450 x 800 software-rendered platform, the
// engine on a simulated wall clock and the render pass. Shot() runs some frames and returns
// the last one, saved as <name>.png in the folder named by an environment variable (so a
// person can look at it) or in the test temp folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SavePng.h"
#include "engine/core/Context.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace testutil {

struct RenderRig : ::testing::Test {
    explicit RenderRig(double startTime = 1000.0)
        : engine{&platform, std::make_unique<eng::SimulatedWallClock>(startTime)} {}

    eng::ScopedContext ctx;
    eng::HeadlessPlatform platform{450, 800};
    eng::Engine engine;
    eng::RenderSystem render{platform};

    eng::ImageData Shot(const std::string& name, int frames, const char* folderVariable) {
        for (int i = 0; i < frames; ++i) engine.Frame(1 / 60.f);
        eng::ImageData img;
        EXPECT_TRUE(render.ReadLastFrame(img));
        const char* dir = std::getenv(folderVariable);
        const std::string file =
            (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name + ".png";
        std::string error;
        EXPECT_TRUE(eng::SavePng(img, file, &error)) << error;
        return img;
    }
};

}  // namespace testutil
