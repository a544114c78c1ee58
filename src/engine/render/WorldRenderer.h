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
    // Sorts as the newest renderer among equals, as a new one would (a kept object handed
    // out again).
    void RenewCreationOrder();
    bool IsWorldDrawn() const final { return true; }
    // Draws into `dc` (canvas space) as seen by `camera`; `screen` is the target size.
    virtual void Draw(DrawContext& dc, const Camera& camera, Vec2 screen) = 0;
    // A hash of everything that decides how it looks (world matrix, art, colour, material),
    // so the render system can keep what did not change in a cached layer; 0 when it
    // cannot tell (never cached).
    virtual uint64_t DrawSignature() const { return 0; }

  protected:
    // Object-local corners to canvas space through the camera; false when the quad lies
    // wholly off screen.
    bool LocalQuadToScreen(const Vec2 local[4], Vec2 out[4], const Camera& camera,
                           Vec2 screen) const;

  private:
    friend class RenderSystem;
    uint64_t m_serial;
    int m_layerIndex = 0;  // of the sorting layer, as of the last collection
    // Draw signature of the last frame and for how many frames it has not changed.
    uint64_t m_lastSignature = 0;
    int m_settledFrames = 0;
};

}  // namespace eng
