#pragma once
// Keeps the circle settings beside a circle image (templates that set them in one place).
#include "engine/scene/Component.h"

class UICircleImage;

class UICircleImageTool : public eng::Component {
  public:
    float FillPercent = 1;
    bool Fill = true;
    float Thickness = 5;
    int Segements = 50;

    // The circle image on the same object, or null.
    UICircleImage* getComp() const;

    const char* TypeName() const override { return "UICircleImageTool"; }
};
