#pragma once
// One row of the task window: description, progress bar and count, the reward with its
// amount and a reward button that works only at 100 %, where a glow turns behind it.
// Claiming a daily task marks it claimed for today, pays through the claim window (the
// video doubles coins) and removes the row. Lives as long as its row.
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/BigInteger.h"
#include "game/progression/RewardType.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

class TaskItem : public eng::Component {
  public:
    static constexpr int ClaimAdTimes = 2;

    eng::Handle<eng::GameObject> RewardImage;
    eng::Handle<eng::RectTransform> SliderWidth;
    eng::Handle<eng::Text> Introduce, RewardText, SliderText;
    eng::Handle<eng::Image> TaskIcon;
    eng::Handle<eng::GameObject> ButtonEffect;

    std::string key;
    RewardType tp = RewardType::Coin;
    BigInteger rewardNum;
    float sliderWidth = 0;

    void Init(const std::string& key, const std::string& introduce, RewardType tp,
              const BigInteger& rewardNum, const std::string& taskIconName);
    void ShowProgress(int currentCount, int count);
    virtual void ReceiveReward();
    bool ready() const { return m_ready; }

    void LateUpdate(float dt) override;
    const char* TypeName() const override { return "TaskItem"; }

  protected:
    void StopEffect();
    bool m_ready = false;
    bool m_effect = false;
    bool m_claimed = false;

  private:
    bool m_wired = false;
};
