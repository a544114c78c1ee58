#pragma once
// The coin pop-up over a killed enemy ("UI/Component/coinEnemy"): the amount swells, rises
// and fades while a few coins jump up from it, then the pop-up removes itself (1.7 s).
// Positions are measured in the interface root's space (the reference layout, centred),
// which stands for the world here.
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
};
