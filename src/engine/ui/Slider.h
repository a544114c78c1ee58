#pragma once
// A value between a minimum and a maximum shown by a fill rectangle (stretched from the start to
// the value, or a filled image's amount) and a handle placed at the value. The player presses or
// drags anywhere along it to set the value; the drag starts without a threshold.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    const char* TypeName() const override { return "Slider"; }
    void Start() override;

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;

    UiEvent<float> onValueChanged;

    // Always within the range (and whole when asked), whatever order the settings came in.
    float value() const { return ClampValue(m_value); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    bool HandlesPointer(PointerEvent kind) const override;
    void OnPointer(PointerEvent kind, PointerEventData& data) override;

  private:
    float ClampValue(float v) const;
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    int Axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    RectTransform* ClickRect() const;

    float m_value = 0;
    Vec2 m_offset;  // where the handle was grabbed, from its centre
};

}  // namespace eng
