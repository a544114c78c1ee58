#pragma once
// The enter and close animation of one interface object, set up in its template: which
// basic effects (one per decimal digit of the animation value), how long, how delayed,
// with what ease, and from or to what. The enter effects run when the object is created
// (unless autoplay is off) back to the values it had then; the close effects run when its
// window sends "OnCloseAnim". An inactive object ignores both.
#include "engine/anim/Ease.h"
#include "engine/scene/Component.h"

class EnterCloseAnim : public eng::Component {
  public:
    enum AnimType : int {
        Disable = 0,
        Alpha = 1,
        Scale = 2,
        Pos = 3,
        Size = 4,
        Fill = 5,
        Rotation = 6,
        ScaleAlpha = 21,
        PosAlpha = 31,
        PosScale = 32,
        PosScaleAlpha = 321,
        SizeAlpha = 41,
        SizeScale = 42,
        SizePos = 43,
        RotationAlpha = 61,
        RotationScale = 62,
        RotationPos = 63,
        CenterDiffuce = 1001,
    };

    // Recorded when the object is created.
    float start_Alpha = 1;
    float start_scale = 1;
    float start_x = 0, start_y = 0;
    int start_width = 0, start_height = 0;
    float start_rotAngle = 0;

    int _enterAnim = Disable;
    bool e_autoPlay = true;
    float e_AnimTime = 0.2f;
    float e_DelayTime = 0;
    eng::Ease e_esae = eng::Ease::OutBack;
    // With reduced motion, enter effects take this share of their time.
    static constexpr float kCalmTime = 0.5f;
    float e_alpha = 0, e_scale = 0;
    float e_dx = 0, e_dy = 0;
    bool e_isHeight = false;
    int e_width = 0, e_height = 0;
    float e_rotAngle = 0;

    int _closeAnim = Disable;
    float c_AnimTime = 0.2f;
    float c_DelayTime = 0;
    eng::Ease c_esae = eng::Ease::InBack;
    float c_alpha = 0, c_scale = 0;
    float c_dx = 0, c_dy = 0;
    bool c_isHeight = false;
    int c_width = 0, c_height = 0;
    float c_rotAngle = 0;

    void OnEnterAnim();
    // Puts the object back as it was recorded and runs the enter effects again (a window
    // shown anew after it was hidden).
    void Replay();
    void OnCloseAnim();

    void Awake() override;
    eng::MessageTable Messages() const override;
    const char* TypeName() const override { return "EnterCloseAnim"; }
};
