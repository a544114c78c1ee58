#pragma once
// The trash can on the battlefield: a defender dropped on it is thrown away, a plain tap
// explains it. Stands inside the bottom left bend of the path, off the enemies' way; the
// board is always wholly in view, so the place holds at every screen shape.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class GameTrash : public eng::Component {
  public:
    // Board coordinates of its centre: between the last row of cells and the path's bend.
    static constexpr eng::Vec2 kPlace{-190, -380};

    const char* TypeName() const override { return "GameTrash"; }
    eng::MessageTable Messages() const override;
    void Awake() override;

    void OnTouchDown();
    void OnTouchUp();
    void OnClick();
};
