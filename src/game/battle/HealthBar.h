#pragma once
// The bar over an enemy ("Enemy/HealthBar"): its first child is the fill sprite, which
// shows the remaining share of health in steps of one hundredth and changes colour from
// green through yellow to red. Lives as a child of its enemy.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class SpriteFill;
class WorldRenderer;
}  // namespace eng

class HealthBar : public eng::Component {
  public:
    static constexpr const char* kTemplate = "Enemy/HealthBar";
    static constexpr eng::Color kFullColor{0.2f, 1, 0, 1};

    const char* TypeName() const override { return "HealthBar"; }

    // The fill sprite of the first child (null when the template has none).
    eng::SpriteFill* fill() const;
    float fillAmount() const;
    void SetFill(float amount);
    void SetColor(eng::Color c);
    eng::Color color() const;
    // Keeps the bar drawn just over `body`.
    void DrawOver(eng::WorldRenderer* body);

    // Colour of a bar filled to `fill`: (0.2, 1, 0) full, yellow at half, red empty.
    static eng::Color ColorFor(float fill);
};
