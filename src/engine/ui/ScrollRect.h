#pragma once
// A scrolling view: a content rectangle moved inside a viewport (clipped by a mask on the viewport)
// by dragging, the mouse wheel, and inertia after a fling that slows down by the deceleration rate
// each second. Past the content's edge it stretches elastically while dragged and springs back when
// let go (or stops hard when clamped). onValueChanged runs on every change of the content position
// or of the sizes (the recycling list hooks it); it gets the normalised position (0 = left/bottom,
// 1 = right/top).
//
// Runs on the unscaled frame time, so lists still scroll while the game's time is stopped.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component, public IPointerHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    const char* TypeName() const override { return "ScrollRect"; }
    void Awake() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;

    Handle<RectTransform> content;
    // The visible area; the scroll view's own rectangle when not set.
    Handle<RectTransform> viewport;
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 40;     // content units per wheel step

    UiEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return m_velocity; }
    void SetVelocity(Vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool isDragging() const { return m_dragging; }

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    // The content's offset past the allowed range if moved by `delta` (zero when inside).
    Vec2 CalculateOffset(Vec2 delta);

    bool HandlesPointer(PointerEvent kind) const override;
    void OnPointer(PointerEvent kind, PointerEventData& data) override;

    // Springs `over` units of overshoot back to what the elastic band shows in a view `view` long.
    static float RubberDelta(float over, float view);
    // A critically damped step towards `target` (spring back).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float dt);

  private:
    RectTransform* ViewRect() const;
    void UpdateBounds();
    void SetContentPosition(Vec2 p);
    void Step(float dt);
    void NotifyIfChanged();

    Rect m_viewBounds, m_contentBounds;  // in the viewport's local space
    Vec2 m_velocity;
    bool m_dragging = false;
    Vec2 m_pointerStart, m_contentStart;
    Vec2 m_prevPosition;
    Rect m_prevViewBounds, m_prevContentBounds;
    bool m_hasPrev = false;
};

}  // namespace eng
