#pragma once
// Keeps every world renderer of its object and below it `lift` sorting orders above
// `target`, on the target's layer, so a piece (a badge, a health bar, a hit flash) always
// draws just over its host even while the host's order changes as it moves.
#include <cstdint>
#include <string>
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
    // The renderers below, walked again only when the tree below changed.
    std::vector<eng::WorldRenderer*> m_renderers;
    uint64_t m_walkedVersion = ~uint64_t(0);
    // The host's layer as last handed on (layer names change rarely; orders every frame).
    std::string m_layer;
    bool m_layerGiven = false;
};

}  // namespace eng
