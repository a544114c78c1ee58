#pragma once
// The rewarded-video service of `--ads instant`, for tests and scripted runs: a video is
// ready as soon as the service starts, and a show runs its whole sequence within the next
// two pumps: opened and started on the first, then ended, rewarded and closed on the second,
// so exactly one frame runs while the video holds the game. Ready again right after.
#include "engine/services/AdService.h"

namespace eng {

class InstantAdService : public AdService {
  public:
    const char* ModeName() const override { return "instant"; }
    void Init(const std::string& appKey) override;
    bool IsRewardedVideoAvailable() const override { return initialised() && !m_playing; }
    void ShowRewardedVideo(const std::string& placement) override;
    bool playing() const { return m_playing; }

  protected:
    void Advance(double realSeconds) override;

  private:
    bool m_playing = false;
    int m_ticks = 0;  // ticks since the show
    std::string m_placement;
};

}  // namespace eng
