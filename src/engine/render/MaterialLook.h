#pragma once
// The few looks a material can give a sprite, reduced to textured quads:
//   plain: the art tinted by the colour;
//   tint ("_FillPhase" > 0, any shader): the art pulled towards "_FillColor": drawn with its
//     colour scaled by 1 - phase, then its white silhouette added with colour x phase;
//   "Sprites/Fill": only the left "_FillAmount" of the art (and of the quad) shows;
//   "UI/HoleMask": the colour covers the quad except a hole, round ("_MaskType" 0, centre
//     "_Center", radius "_Radius") or rectangular ("_Rectangle" = left, bottom, right, top),
//     with a soft edge "_Softness" wide. Hole values are in the quad's local space.
// Used by world sprites and by interface images alike.
#include <string>

#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace eng {

struct SpriteQuad {
    // The art's resource path, borrowed from the component drawn for the length of the call
    // (a frame draws hundreds of quads: copying each path would allocate); null or empty draws
    // a flat colour.
    const std::string* sprite = nullptr;
    bool HasSprite() const { return sprite && !sprite->empty(); }
    Vec2 corners[4];  // canvas space (y up): bottom-left, bottom-right, top-right, top-left
    Rect uv{0, 0, 1, 1};
    Color color = Color::White();
    Rect localRect;  // the same quad in the local space the hole values use
};

class MaterialLook {
  public:
    static constexpr float kDefaultRadius = 70.f;
    static constexpr float kDefaultSoftness = 6.f;

    // `material` may be null (plain look).
    static void Draw(DrawContext& dc, const SpriteQuad& quad, const Material* material);
    // The hole mask as white pixels with coverage in alpha (1 outside the hole).
    static ImageData HoleMask(int width, int height, Rect localRect, const Material& m);
};

}  // namespace eng
