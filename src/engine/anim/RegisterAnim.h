#pragma once
// Registers the animation components templates may name: SkeletonAnimation,
// SkeletonGraphic and ClipAnimation. Call once at start-up, after the render components.

namespace eng {

void RegisterAnimComponents();

}  // namespace eng
