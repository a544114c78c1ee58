#pragma once
// The title bar of the main screen, created with it and living as long as it: the coin
// and gem counters (they pulse when the amount grows), the coin and gem fly-ins that the
// reward windows play, and the coin offer for watching a video. Shared as Instance while
// it exists.
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/BigInteger.h"

namespace eng {
class Text;
}

class TitleButtonPanel : public eng::Component {
  public:
    static constexpr float kPulseScale = 1.1f, kPulseTime = 0.1f;

    static TitleButtonPanel* Instance();

    std::string wndName = "TitlePanel";
    eng::Handle<eng::Text> Text_Coin, Text_Gem;
    eng::Handle<eng::GameObject> spCoin, spGem;
    // Hidden templates of the fly-ins: each copy plays its children's enter effects and
    // removes itself.
    eng::Handle<eng::GameObject> animCoin, animGem;
    eng::Handle<eng::GameObject> btnSet, btnAdCoin;
    BigInteger oldCoin{-1};
    int oldGem = -1;

    void OnShow();
    void OnDestroy() override;
    const char* TypeName() const override { return "TitleButtonPanel"; }

    void UpdateCoin();
    void UpdateGem();
    void SetCli();
    // A coin or gem fly-in is on its way to the counters.
    bool flying() const { return m_flying.Get() != nullptr; }
    void ShowCoinAnim();
    void ShowGemAnim();
    void AdCoin();
    // The coin offer's reward for a best defender level h.
    static BigInteger AdCoinReward(int h);

  private:
    eng::Handle<eng::GameObject> m_flying;
    // The fly-in copy of `original`, or null.
    eng::GameObject* PlayFlyIn(eng::GameObject* original);
};
