/*
 * Answers in camera units while a size function is installed and in engine pixels otherwise, with
 * 0 when there is no current engine. The installed function is called on every query, so a change
 * of camera size shows at once.
 */
#include "game/core/Constance.h"

#include "engine/core/Context.h"
#include "engine/scene/Engine.h"

namespace {
struct ConstanceState {
    std::function<float()> orthographicSize;
};
ConstanceState& S() {
    return eng::Context::Current().Get<ConstanceState>();
}

float PixelWidth() {
    eng::Engine* e = eng::Engine::TryCurrent();
    return e ? float(e->screenWidth()) : 0.f;
}
float PixelHeight() {
    eng::Engine* e = eng::Engine::TryCurrent();
    return e ? float(e->screenHeight()) : 0.f;
}
}  // namespace

float Constance::getScreenHeight() {
    if (auto& ortho = S().orthographicSize) return 2.f * ortho();
    return PixelHeight();
}

float Constance::getScreenWidth() {
    if (S().orthographicSize) {
        // Width follows the pixel aspect ratio: size 5 on 1920 x 1080 gives height 10 and width 10
        // * 1920 / 1080, about 17.8.
        const float h = PixelHeight();
        return h > 0 ? getScreenHeight() * PixelWidth() / h : 0.f;
    }
    return PixelWidth();
}

void Constance::SetBattleCameraSize(std::function<float()> orthographicSize) {
    S().orthographicSize = std::move(orthographicSize);
}
