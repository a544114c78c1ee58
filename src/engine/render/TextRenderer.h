#pragma once
// Text in the world (unit level labels, floating coin amounts). `fontSize` is in world units
// and drawn at the pixel size the camera shows it at. The text sits on the object's position:
// left-, centre- or right-aligned horizontally, its lines (broken at "\n") centred vertically.
#include <string>

#include "engine/render/WorldRenderer.h"

namespace eng {

class TextRenderer : public WorldRenderer {
  public:
    std::string text;
    float fontSize = 24;  // world units
    Color color = Color::White();
    int alignment = 1;  // 0 left, 1 centre, 2 right
    bool bold = false;

    const char* TypeName() const override { return "TextRenderer"; }
    void Draw(DrawContext& dc, const Camera& camera, Vec2 screen) override;
};

}  // namespace eng
