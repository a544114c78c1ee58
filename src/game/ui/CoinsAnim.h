#pragma once
// The coin pop-up over a killed enemy ("UI/Component/coinEnemy"): the amount swells, rises
// and fades while a few coins jump up from it, then the pop-up removes itself (1.7 s): it is
// hidden and kept, with its coins, for the next pop-up under the same parent (kills come many
// a second), and every handle to it goes dead as if it had been destroyed. Positions are
// measured in the interface root's space (the reference layout, centred), which stands for
// the world here.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class BigInteger;

class CoinsAnim : public eng::Component {
  public:
    static constexpr const char* kTemplate = "UI/Component/coinEnemy";
    static constexpr float kMinX = -230, kMaxX = 240;
    static constexpr float kDuration = 1.7f;

    // The coin to copy: a hidden child of the pop-up.
    eng::Handle<eng::GameObject> coinsAnimation;

    // Plays the pop-up with `num` coins (4 for a boss, 2 otherwise).
    void Show(int num);
    // A pop-up reading "+amount" under `parent` at `screen` (the canvas's world is the
    // screen), with a boss's four coins or the usual two.
    static void Pop(eng::Transform& parent, const BigInteger& amount, eng::Vec3 screen, bool boss);

    const char* TypeName() const override { return "CoinsAnim"; }

  private:
    // The look a shown pop-up changes (scale, fades, the coins' places): taken at the first
    // show, put back before each later one.
    void TakeMadeLook();
    void PutMadeLook();
    // The copy of the coin for the i-th jump, kept from an earlier show when there is one.
    eng::GameObject* CoinCopy(size_t i);
    void Keep();

    bool m_lookTaken = false;
    eng::Vec3 m_madeScale{1, 1, 1};
    float m_madeAlpha[2] = {1, 1};  // of the icon and the text
    std::vector<eng::Handle<eng::GameObject>> m_coins;
};
