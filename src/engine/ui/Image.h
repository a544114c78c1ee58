#pragma once
// A picture by resource path ("art/ui/button_green"), rasterised at its on-screen size and tinted
// by its colour; without a sprite a flat rectangle of the colour. Simple images may keep the art's
// aspect and take a material look (tint, fill, hole mask; hole values in the root canvas's local
// space). Filled images show a part of the picture: horizontally, vertically or as a pie (radial
// 360) from the given origin.
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
    // radial 0 bottom, 1 right, 2 top, 3 left.

    const char* TypeName() const override { return "Image"; }

    std::string sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;  // clamped to 0..1 when drawn
    bool fillClockwise = true;

    // The rectangle the picture takes inside `r` (smaller when keeping the aspect of art `artSize`
    // wide and high).
    Rect DrawRect(const Rect& r, Vec2 artSize) const;

  protected:
    void OnDraw(DrawContext& dc, const UiDrawArgs& args) override;
    void OnPopulateMesh(UiMesh& mesh) override;
    TexturePtr MainTexture(DrawContext& dc, Vec2 pixelSize) override;

  private:
    void AddRadial(UiMesh& mesh, const Rect& r, float amount) const;
    Vec2 m_artSize;  // of the last draw; zero when unknown
};

}  // namespace eng
