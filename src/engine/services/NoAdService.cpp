/*
 * Posts unavailability right after the base Init and turns each show into a failure notice.
 */
#include "engine/services/NoAdService.h"

namespace eng {

void NoAdService::Init(const std::string& appKey) {
    AdService::Init(appKey);
    PostAvailability(false);
}

void NoAdService::ShowRewardedVideo(const std::string&) {
    PostShowFailed("no video available");
}

}  // namespace eng
