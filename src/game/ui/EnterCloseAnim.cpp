/*
 * Turns the two digit-coded animation numbers of a component into running tweens. Awake records
 * the object's alpha, scale, position, size and angle, and the later methods work from that
 * record, so it has to run first. OnEnterAnim and OnCloseAnim split their number into digits and
 * start one tween per digit, side by side, with a shared delay and ease; CenterDiffuce has its own
 * branch in both. Closing leaves the object where its tweens took it, and Replay undoes that
 * before entering again.
 */
#include "game/ui/EnterCloseAnim.h"

#include "engine/anim/Tween.h"
#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/state/PlayerSettings.h"
#include "game/ui/UIAlphaEffect.h"
#include "game/ui/UICenterDiffuceEffect.h"
#include "game/ui/UIPosEffect.h"
#include "game/ui/UIRotationEffect.h"
#include "game/ui/UIScaleEffect.h"
#include "game/ui/UISizeEffect.h"
#include "game/ui/UITools.h"

namespace {
// Calls `effect` for each decimal digit of `value`, lowest first, for values below 1000.
template <class F>
void ForEachDigit(int value, F&& effect) {
    // The upper limit keeps CenterDiffuce (1001) from being read as digits; callers test for it
    // beforehand. Disable (0) runs nothing.
    if (value <= 0 || value >= 1000) return;
    // PosScaleAlpha, 321, gives 1, 2, 3: Alpha, then Scale, then Pos.
    for (int v = value; v > 0; v /= 10) effect(v % 10);
}
}  // namespace

// The anchors are brought up to date before anything is recorded, so the recorded position and
// size are those after that call. Autoplay comes last because the enter effects move the object
// away from the values being recorded.
void EnterCloseAnim::Awake() {
    eng::GameObject& go = gameObject();
    UITools::ResetAndUpdateAnchors(&go);
    if (auto* g = go.GetComponent<eng::Graphic>()) start_Alpha = g->alpha();
    eng::Transform& t = transform();
    // Only x is kept, and Replay writes it to all three axes, so the template's scale is expected
    // to be uniform.
    start_scale = t.localScale().x;
    start_x = t.localPosition().x;
    start_y = t.localPosition().y;
    if (auto* rt = go.GetComponent<eng::RectTransform>()) {
        // The int conversion drops fractions: a width of 120.7 is recorded, and later restored, as
        // 120.
        start_width = int(rt->size().x);
        start_height = int(rt->size().y);
    }
    start_rotAngle = t.localRotationZ();
    if (e_autoPlay) OnEnterAnim();
}

void EnterCloseAnim::OnEnterAnim() {
    eng::GameObject* go = &gameObject();
    if (!go->activeInHierarchy()) return;
    // Reduced motion: half as long, and no overshoot.
    const bool calm = PlayerSettings::getReducedMotion();
    const float time = calm ? e_AnimTime * kCalmTime : e_AnimTime;
    // Applied to each tween right after it is made, so the effects of one animation share delay
    // and ease. The duration is not set here; it goes to the effect itself.
    auto setup = [this, calm](eng::Tween tw) {
        tw.SetDelay(e_DelayTime).SetEase(calm ? eng::Ease::OutQuad : e_esae);
    };
    // z is taken from the transform now because Awake records only x and y.
    if (_enterAnim == CenterDiffuce) {
        const eng::Vec3 p = transform().localPosition();
        setup(UICenterDiffuceEffect::OnEnter(go, {start_x, start_y, p.z}, time));
        return;
    }
    eng::Transform& t = transform();
    auto* graphic = go->GetComponent<eng::Graphic>();
    auto* rt = go->GetComponent<eng::RectTransform>();
    ForEachDigit(_enterAnim, [&](int digit) {
        switch (digit) {
            // Alpha, Scale, Pos and Rotation first jump to the displaced value, then tween to the
            // recorded one. The jump happens at once, so the object already waits in its starting
            // pose during e_DelayTime.
            case Alpha:
                if (graphic) graphic->SetAlpha(e_alpha);
                setup(UIAlphaEffect::Do(go, start_Alpha, time));
                break;
            case Scale:
                t.SetLocalScale({e_scale, e_scale, e_scale});
                setup(UIScaleEffect::Do(go, start_scale, time));
                break;
            case Pos:
                // The effect takes an offset, not a target. With start_x 100 and e_dx 50 the
                // object is put at 150 and then moved by -50, ending at 100.
                UITools::setLocalPositionXY(&t, start_x + e_dx, start_y + e_dy);
                setup(UIPosEffect::Do(go, -e_dx, -e_dy, time));
                break;
            case Size:
                if (rt) {
                    if (e_isHeight)
                        UITools::setRectHeight(rt, float(start_height));
                    else
                        UITools::setRectWidth(rt, float(start_width));
                }
                setup(e_isHeight ? UISizeEffect::HeightDo(go, float(e_height), time)
                                 : UISizeEffect::WidthDo(go, float(e_width), time));
                break;
            case Fill:
                setup(UISizeEffect::FillOnEnter(go, time));
                break;
            case Rotation:
                // Works by offset like Pos: from a recorded 0 and an e_rotAngle of 90 it is set to
                // 90 and turned by -90.
                t.SetLocalRotationZ(start_rotAngle + e_rotAngle);
                setup(UIRotationEffect::Do(go, -e_rotAngle, time));
                break;
            default:
                break;
        }
    });
}

void EnterCloseAnim::Replay() {
    eng::GameObject& go = gameObject();
    eng::Transform& t = transform();
    // A close effect still running would fight the enter effects.
    eng::Tweens::KillTweensOf(&go);
    // Tweens can be bound to a component as well as to the object, so both kinds of target are
    // cleared.
    for (const auto& c : go.components()) eng::Tweens::KillTweensOf(c.get());
    // Only what the close effects changed goes back: a stretched piece keeps the place and
    // size its anchors give it now.
    auto restore = [&](int digit) {
        // The cases follow _closeAnim, not _enterAnim. Fill has no recorded value and falls to the
        // default.
        switch (digit) {
            case Alpha:
                if (auto* g = go.GetComponent<eng::Graphic>()) g->SetAlpha(start_Alpha);
                break;
            case Scale:
                t.SetLocalScale({start_scale, start_scale, start_scale});
                break;
            case Pos:
                UITools::setLocalPositionXY(&t, start_x, start_y);
                break;
            case Size:
                if (auto* rt = go.GetComponent<eng::RectTransform>()) {
                    if (c_isHeight)
                        UITools::setRectHeight(rt, float(start_height));
                    else
                        UITools::setRectWidth(rt, float(start_width));
                }
                break;
            case Rotation:
                t.SetLocalRotationZ(start_rotAngle);
                break;
            default:
                break;
        }
    };
    // ForEachDigit would skip 1001, so the scale and position are put back by name.
    if (_closeAnim == CenterDiffuce) {
        restore(Scale);
        restore(Pos);
    } else {
        ForEachDigit(_closeAnim, restore);
    }
    // Must follow the restore, since the enter effects set their own starting pose on top of it.
    // With autoplay off the object simply stays at its restored values.
    if (e_autoPlay) OnEnterAnim();
}

// Unlike entering, nothing is set beforehand: each tween starts from the present state and heads
// for the c_ values. Reduced motion is not consulted here, so c_AnimTime applies in full.
void EnterCloseAnim::OnCloseAnim() {
    eng::GameObject* go = &gameObject();
    if (!go->activeInHierarchy()) return;
    auto setup = [this](eng::Tween tw) { tw.SetDelay(c_DelayTime).SetEase(c_esae); };
    if (_closeAnim == CenterDiffuce) {
        setup(UICenterDiffuceEffect::OnClose(go, c_AnimTime));
        return;
    }
    ForEachDigit(_closeAnim, [&](int digit) {
        switch (digit) {
            case Alpha:
                setup(UIAlphaEffect::Do(go, c_alpha, c_AnimTime));
                break;
            case Scale:
                setup(UIScaleEffect::Do(go, c_scale, c_AnimTime));
                break;
            case Pos:
                setup(UIPosEffect::Do(go, c_dx, c_dy, c_AnimTime));
                break;
            case Size:
                setup(c_isHeight ? UISizeEffect::HeightDo(go, float(c_height), c_AnimTime)
                                 : UISizeEffect::WidthDo(go, float(c_width), c_AnimTime));
                break;
            case Fill:
                setup(UISizeEffect::FillOnClose(go, c_AnimTime));
                break;
            case Rotation:
                setup(UIRotationEffect::Do(go, c_rotAngle, c_AnimTime));
                break;
            default:
                break;
        }
    });
}

eng::MessageTable EnterCloseAnim::Messages() const {
    static const eng::MessageEntry table[] = {
        eng::Msg<&EnterCloseAnim::OnCloseAnim>("OnCloseAnim")};
    return table;
}
