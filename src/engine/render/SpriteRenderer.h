#pragma once
// A picture in the world: art by resource path drawn as a quad of `size` world units around
// its pivot, tinted by `color`, optionally flipped, with a material for the special looks
// (tint phase, partial fill; see MaterialLook).
#include <string>

#include "engine/render/Material.h"
#include "engine/render/WorldRenderer.h"

namespace eng {

class SpriteRenderer : public WorldRenderer {
  public:
    std::string sprite;  // resource path; empty draws a flat rectangle of `color`
    Vec2 size;           // world units; (0, 0) = the art's own size, one pixel per unit
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::White();
    bool flipX = false, flipY = false;
    Material material;

    const char* TypeName() const override { return "SpriteRenderer"; }
    void Draw(DrawContext& dc, const Camera& camera, Vec2 screen) override;
    uint64_t DrawSignature() const override;
};

}  // namespace eng
