/*
 * Advances frame time in bounded, scaled steps and reads world time from the system.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace eng {

// A 2 s stall counts as 1/3 s, so unscaled time can lag behind real time. Negative steps add no
// time but still count as a frame.
void FrameClock::Advance(float realDt) {
    if (realDt < 0) realDt = 0;
    m_unscaled = std::min(realDt, kMaxDelta);
    m_delta = m_unscaled * m_timeScale;
    m_time += m_delta;
    m_unscaledTime += m_unscaled;
    m_frames++;
}

int LocalTimeZoneOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int(local.tm_gmtoff);
}

// The zone offset is read once, so a later daylight-saving change goes unnoticed.
SystemWallClock::SystemWallClock() : m_tz(LocalTimeZoneOffset()) {}

double SystemWallClock::Now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng
