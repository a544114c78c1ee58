#pragma once
// Keeps every world renderer of its object and below it `lift` sorting orders above
// `target`, on the target's layer, so a piece (a badge, a health bar, a hit flash) always
// draws just over its host even while the host's order changes as it moves.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/Component.h"

namespace eng {

class RendererSortOrderBefore : public Component {
  public:
    eng::Handle<eng::WorldRenderer> target;
    int lift = 1;

    void Awake() override { Apply(); }
    // After every update, so a host that moved this frame is followed in the same frame.
    void LateUpdate(float) override { Apply(); }
    const char* TypeName() const override { return "RendererSortOrderBefore"; }

    void Apply();

  private:
    // Reused every frame, so keeping the order costs no allocation.
    std::vector<eng::WorldRenderer*> m_renderers;
};

}  // namespace eng
