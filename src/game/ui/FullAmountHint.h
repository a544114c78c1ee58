#pragma once
// Shows an amount in full scientific form ("2.26e35") in a small bubble over its label while
// a mouse rests on it or a finger holds it down, so amounts written with different letters
// can be compared. A hold on a button that showed the bubble does not also press the button.
// The owner says what the amount is; the bubble lives under the interface root and goes with
// the hint. Lives as long as its object.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/BigInteger.h"

class FullAmountHint : public eng::Component {
  public:
    // Seconds a mouse rests, or a finger holds, before the bubble shows.
    static constexpr float kHoverDelay = 0.35f, kHoldDelay = 0.5f;

    std::function<BigInteger()> amount;

    // The hint of `go`, added and wired when missing, now telling `amount`.
    static FullAmountHint& Attach(eng::GameObject& go, std::function<BigInteger()> amount);

    const char* TypeName() const override { return "FullAmountHint"; }
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

    bool showing() const;
    // The bubble's text while it shows, else empty.
    std::string shownText() const;

  private:
    void OnHover(bool over);
    void OnPress(bool down);
    void Show();
    void Hide();

    bool m_over = false, m_down = false, m_heldShown = false;
    float m_wait = 0;
    int m_restoreButton = 0;  // frames until a held button takes presses again
    eng::Handle<eng::GameObject> m_bubble;
};
