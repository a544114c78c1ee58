#pragma once
// Base of everything drawn in world space through the main camera (sprites, world text).
// Holds what decides the draw order: sorting layer, order in the layer, creation order.
#include <cstdint>
#include <string>

#include "engine/render/DrawContext.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera;

class WorldRenderer : public Component {
  public:
    WorldRenderer();

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    uint64_t creationOrder() const { return m_serial; }
    bool IsWorldDrawn() const final { return true; }
    // Draws into `dc` (canvas space) as seen by `camera`; `screen` is the target size.
    virtual void Draw(DrawContext& dc, const Camera& camera, Vec2 screen) = 0;

  protected:
    // Object-local corners to canvas space through the camera; false when the quad lies
    // wholly off screen.
    bool LocalQuadToScreen(const Vec2 local[4], Vec2 out[4], const Camera& camera,
                           Vec2 screen) const;

  private:
    friend class RenderSystem;
    uint64_t m_serial;
    int m_layerIndex = 0;  // of the sorting layer, as of the last collection
};

}  // namespace eng
