#pragma once
// Keeps every world renderer of its object and below it one sorting order above
// `target`, so a piece (a badge, a shadow) always draws just over its host.
#include "engine/core/Object.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/Component.h"

namespace eng {

class RendererSortOrderBefore : public Component {
  public:
    eng::Handle<eng::WorldRenderer> target;

    void Awake() override { Apply(); }
    void Update(float) override { Apply(); }
    const char* TypeName() const override { return "RendererSortOrderBefore"; }

  private:
    void Apply();
};

}  // namespace eng
