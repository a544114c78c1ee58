#pragma once
// An orthographic camera centred on its object. `orthographicSize` is half the visible
// height in world units; the visible width follows from the screen's aspect. Screen points
// are pixels with the origin at the bottom-left and y up (the input and canvas space).
// The main camera is the active one on an object tagged "MainCamera", else the first
// active camera in scene order.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    float orthographicSize = 5;
    Color backgroundColor = Color::Rgb(0x202830);

    const char* TypeName() const override { return "Camera"; }

    static Camera* main();

    // Against the engine's screen size (the platform's drawable size).
    Vec3 WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world, ScreenSize()); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return ScreenToWorldPoint(screen, ScreenSize()); }
    // Against an explicit screen size in pixels.
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
    Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screen_size) const;
    float PixelsPerUnit(Vec2 screen) const;
    float visibleHeight() const { return 2 * orthographicSize; }
    float visibleWidth() const;

    static Vec2 ScreenSize();

  private:
    // The scene walk behind main() that settles ties between several candidates.
    static Camera* MainByWalk(Scene& scene);
};

}  // namespace eng
