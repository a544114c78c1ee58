/*
 * Gives renderers the serial that orders them by creation, and projects local quads to the screen
 * for subclasses.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Transform.h"

namespace eng {

WorldRenderer::WorldRenderer() : m_serial(SortingLayers::NextSerial()) {}

void WorldRenderer::RenewCreationOrder() {
    m_serial = SortingLayers::NextSerial();
}

// All four corners are written even when the result is false. The test uses their bounding box, so
// a rotated quad just past a screen corner can still pass.
bool WorldRenderer::LocalQuadToScreen(const Vec2 local[4], Vec2 out[4], const Camera& camera,
                                      Vec2 screen) const {
    const Mat3 world = transform().WorldMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        out[i] = camera.WorldToScreenPoint(Vec3(world.Apply(local[i])), screen).xy();
        x0 = std::min(x0, out[i].x);
        x1 = std::max(x1, out[i].x);
        y0 = std::min(y0, out[i].y);
        y1 = std::max(y1, out[i].y);
    }
    return x1 >= 0 && y1 >= 0 && x0 <= screen.x && y0 <= screen.y;
}

}  // namespace eng
