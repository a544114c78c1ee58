#include "engine/render/Camera.h"

#include "engine/scene/Engine.h"

namespace eng {

Vec2 Camera::ScreenSize() {
    if (Engine* e = Engine::TryCurrent())
        return {float(e->screenWidth()), float(e->screenHeight())};
    return {450, 800};
}

Camera* Camera::main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    Scene& scene = e->scene();
    Camera* found = nullptr;
    // Any object with the tag, active or not: the first of them with an active camera wins.
    scene.ForEach([&](GameObject& go) {
        if (found || go.tag() != kMainCameraTag || go.destroyPending()) return;
        if (auto* c = go.GetComponent<Camera>(); c && c->isActiveAndEnabled()) found = c;
    });
    if (found) return found;
    scene.ForEach(
        [&](GameObject& go) {
            if (found) return;
            if (auto* c = go.GetComponent<Camera>(); c && c->isActiveAndEnabled()) found = c;
        },
        false);
    return found;
}

float Camera::PixelsPerUnit(Vec2 screen) const {
    return orthographicSize > 0 ? screen.y / (2 * orthographicSize) : 1.f;
}

float Camera::visibleWidth() const {
    const Vec2 s = ScreenSize();
    return s.y > 0 ? visibleHeight() * s.x / s.y : visibleHeight();
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
    const Vec3 c = transform().position();
    const float ppu = PixelsPerUnit(screen);
    return {(world.x - c.x) * ppu + screen.x * 0.5f, (world.y - c.y) * ppu + screen.y * 0.5f,
            world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 p, Vec2 screen) const {
    const Vec3 c = transform().position();
    const float ppu = PixelsPerUnit(screen);
    return {(p.x - screen.x * 0.5f) / ppu + c.x, (p.y - screen.y * 0.5f) / ppu + c.y, p.z + c.z};
}

}  // namespace eng
