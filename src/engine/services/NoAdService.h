#pragma once
// The rewarded-video service of `--ads none`: it starts, reports that no video is available,
// and answers every show with a failure. The game then grants rewards without a video.
#include "engine/services/AdService.h"

namespace eng {

class NoAdService : public AdService {
  public:
    const char* ModeName() const override { return "none"; }
    void Init(const std::string& appKey) override;
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(const std::string& placement) override;
};

}  // namespace eng
