/*
 * Reads the frame back and encodes it, trying the file only once the pixels are there; either
 * failure becomes one logged error.
 */
#include "app/Screenshot.h"

#include "engine/backend/sdl/SavePng.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace app {

void SaveScreenshot(eng::RenderSystem& render, const std::string& file) {
    eng::ImageData img;
    std::string err;
    if (!render.ReadLastFrame(img) || !eng::SavePng(img, file, &err))
        eng::EngineLog::Error("screenshot '" + file + "' failed: " + err);
}

}  // namespace app
