#pragma once
// An image cut to a circle (a round portrait, a progress ring): a filled disc or a ring of
// `Thickness`, drawn over `FillPercent` of the full turn counter-clockwise from the right,
// with `Segements` steps for a full circle. The sprite is mapped by position, so the
// picture shows through the circle.
#include "engine/ui/Image.h"
#include "engine/ui/UiMesh.h"

class UICircleImage : public eng::Image {
  public:
    // The pivot value that puts the circle's centre on the rectangle's origin.
    static constexpr float CenterPivot = 0.5f;

    float FillPercent = 1;
    bool Fill = true;
    float Thickness = 5;
    int Segements = 50;

    // The circle's triangles in the object's local space.
    void BuildMesh(eng::UiMesh& mesh);

    void Awake() override;
    const char* TypeName() const override { return "UICircleImage"; }

  protected:
    void OnDraw(eng::DrawContext& dc, const eng::UiDrawArgs& args) override;
    void OnPopulateMesh(eng::UiMesh& mesh) override { BuildMesh(mesh); }

  private:
    // Caches the rectangle; on a new size clamps the ring width to half of it.
    void TakeRect(const eng::Rect& r);
    eng::Rect m_rect;
    bool m_hasRect = false;
};
