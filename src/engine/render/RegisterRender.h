#pragma once

namespace eng {

// Registers Camera, SpriteRenderer and TextRenderer with their template fields. Safe to call
// more than once.
void RegisterRenderComponents();

}  // namespace eng
