#pragma once
// What a rewarded-video service tells its client, and the records it hands along with it.
// The client sets the callbacks it cares about; an unset one is skipped. They run on the
// main thread between frames (AdService::Pump), never inside the call that caused them.
#include <functional>
#include <string>

namespace eng {

// The offer a reward was earned for.
struct AdPlacement {
    std::string placementName;
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

// Why a video could not be shown.
struct AdError {
    int code = 0;
    std::string description;
};

struct AdListener {
    std::function<void()> onVideoOpened;
    std::function<void()> onVideoClosed;
    std::function<void(const AdPlacement&)> onRewarded;
    std::function<void(const AdError&)> onShowFailed;
    std::function<void(bool available)> onAvailabilityChanged;
    std::function<void()> onVideoStarted;
    std::function<void()> onVideoEnded;
};

}  // namespace eng
