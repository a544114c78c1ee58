#include "engine/services/InstantAdService.h"

namespace eng {

void InstantAdService::Init(const std::string& appKey) {
    AdService::Init(appKey);
    PostAvailability(true);
}

void InstantAdService::ShowRewardedVideo(const std::string& placement) {
    if (!IsRewardedVideoAvailable()) {
        PostShowFailed(initialised() ? "a video is already playing" : "service not started");
        return;
    }
    m_playing = true;
    m_ticks = 0;
    m_placement = placement;
    PostAvailability(false);
    Post(NoticeKind::Opened);
    Post(NoticeKind::Started);
}

void InstantAdService::Advance(double) {
    if (!m_playing) return;
    // The tick of the frame that showed the video only lets "opened" go out; the next one
    // finishes it, so one whole frame runs with the video on.
    if (++m_ticks < 2) return;
    m_playing = false;
    Post(NoticeKind::Ended);
    PostRewarded(m_placement);
    Post(NoticeKind::Closed);
    PostAvailability(true);
}

}  // namespace eng
