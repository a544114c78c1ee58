#pragma once
// The reward shown where two defenders merge: a flash over the cell and the new unit's level
// label popping; a new best level adds a golden burst of rays behind the unit and its level
// number rising over the board. Played from DefenderManager's pool: each copy plays once,
// driven by its own clock (no tweens, nothing allocated), then goes back to the pool.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

class MergeEffect : public eng::Component {
  public:
    static constexpr float kFlashTime = 0.4f;
    static constexpr float kBestTime = 1.2f;
    // Scale the merged unit's own label reaches at the top of its pop.
    static constexpr float kLabelPop = 1.6f, kBestLabelPop = 2.f;
    static constexpr float kLabelPopTime = 0.35f;

    eng::Handle<eng::SpriteRenderer> flash;
    eng::Handle<eng::SpriteRenderer> rays;
    eng::Handle<eng::TextRenderer> number;

    const char* TypeName() const override { return "MergeEffect"; }
    void Update(float dt) override;

    // Starts over on the cell where the object stands; `order` is the merged unit's sorting
    // order (the rays draw just behind it), `label` its level label (it pops, and a new best
    // shows its text rising).
    void Play(bool newBest, int order, eng::TextRenderer* label);
    bool playing() const { return m_time >= 0; }
    bool newBest() const { return m_best; }
    // The pop scale of a level label `t` seconds into the effect (1 when it has settled).
    static float LabelScale(float t, bool newBest);

  private:
    void Pose();
    void Finish();
    float m_time = -1;
    bool m_best = false;
    eng::Handle<eng::TextRenderer> m_label;
};
