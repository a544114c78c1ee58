#pragma once
// The trash can on the battlefield: a defender dropped on it is thrown away, a plain tap
// explains it. Places itself near the bottom left of the battle camera's view when made.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class GameTrash : public eng::Component {
  public:
    static constexpr float leftMargin = 75.f;
    static constexpr float bottomMargin = 240.f;

    const char* TypeName() const override { return "GameTrash"; }
    eng::MessageTable Messages() const override;
    void Awake() override;

    void OnTouchDown();
    void OnTouchUp();
    void OnClick();

    // Where the trash stands for a battle camera of orthographic size `battleSize` on a
    // `screen`-sized view, with an interface camera of size `uiSize` (0: none).
    static eng::Vec3 PlaceFor(float battleSize, float uiSize, eng::Vec2 screen);
};
