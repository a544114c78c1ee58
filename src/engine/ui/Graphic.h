#pragma once
// Base of everything a canvas draws (images, texts): a colour, whether the pointer can hit it, an
// optional material look, and the tint a button lays over it while pressed. The canvas calls Draw
// in hierarchy order; a subclass either builds a mesh in its local space (OnPopulateMesh, drawn
// with MainTexture) or draws itself (OnDraw). On its own a Graphic is a flat rectangle of its
// colour.
#include <optional>

#include "engine/core/Object.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class RectTransform;
class Canvas;

// What the canvas hands a graphic while drawing.
struct UiDrawArgs {
    Mat3 world;           // the object's local space to screen space
    float alpha = 1;      // product of the canvas group alphas above
    Mat3 screenToCanvas;  // screen space to the root canvas's local space
};

class Graphic : public Component {
  public:
    const char* TypeName() const override { return "Graphic"; }
    void Awake() override;

    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Multiplies the colour while drawing, without touching `color` (button states).
    Color tint() const { return m_tint; }
    void SetTint(Color c) { m_tint = c; }

    // The material look; made (plain) on first use.
    Material& material();
    bool hasMaterial() const { return m_material.has_value(); }
    void SetMaterial(Material m) { m_material = std::move(m); }
    void ClearMaterial() { m_material.reset(); }

    // Whether the screen point falls on this graphic.
    bool RaycastContains(Vec2 screen) const;
    // The same for a point in the graphic's local space, `rect` being its rectangle: by default
    // anywhere in the rectangle.
    virtual bool HitsLocalPoint(Vec2 local, const Rect& rect) const { return rect.Contains(local); }

    // Called by the canvas.
    void Draw(DrawContext& dc, const UiDrawArgs& args);

  protected:
    virtual void OnDraw(DrawContext& dc, const UiDrawArgs& args);
    // Default: the rectangle in the colour.
    virtual void OnPopulateMesh(UiMesh& mesh);
    virtual TexturePtr MainTexture(DrawContext& dc, Vec2 pixelSize);

    // The colour to draw with: colour x tint x group alpha.
    Color DrawColor(const UiDrawArgs& args) const;
    // The local rectangle's size on screen, in pixels.
    static Vec2 PixelSize(const Rect& local, const Mat3& world);
    // Draws a local-space mesh through the canvas transform.
    void DrawMesh(DrawContext& dc, const UiDrawArgs& args, const UiMesh& mesh, const Texture* tex);

    std::optional<Material> m_material;

  private:
    mutable Handle<RectTransform> m_rt;
    Color m_tint = Color::White();
};

}  // namespace eng
