#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Engine.h"

namespace eng {

Vec2 Camera::ScreenSize() {
    if (Engine* e = Engine::TryCurrent())
        return {float(e->screenWidth()), float(e->screenHeight())};
    return {450, 800};
}

namespace {
// Every live camera. main() is asked several times a frame; scanning the few cameras
// instead of the whole scene keeps that cheap, and the scene walk only settles ties.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() {
    LiveCameras().push_back(this);
}

Camera::~Camera() {
    auto& v = LiveCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    Scene& scene = e->scene();
    // Tags, activity and enabled state are read afresh on every call, so nothing is cached
    // that could go stale; only the scene order needs the walk, when two cameras compete.
    Camera* tagged = nullptr;
    Camera* active = nullptr;
    int taggedCount = 0;
    int activeCount = 0;
    for (Camera* c : LiveCameras()) {
        if (&c->scene() != &scene || !c->isActiveAndEnabled()) continue;
        ++activeCount;
        active = c;
        GameObject& go = c->gameObject();
        if (go.tag() == kMainCameraTag && !go.destroyPending()) {
            ++taggedCount;
            tagged = c;
        }
    }
    if (taggedCount == 1 && tagged->gameObject().GetComponent<Camera>() == tagged) return tagged;
    if (taggedCount == 0 && activeCount <= 1 &&
        (!active || active->gameObject().GetComponent<Camera>() == active))
        return active;
    return MainByWalk(scene);
}

Camera* Camera::MainByWalk(Scene& scene) {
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
