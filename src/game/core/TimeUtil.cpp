/*
 * Supplies the current time, local day numbers and countdown texts. Clock() picks the running
 * engine's clock or else a kept system clock, and the zone and the ForwardClock are both tied to
 * that clock's address, so a change of clock renews them on the next use. A moment given to
 * SeenUntil is therefore lost when the clock changes. Day and midnight calculations shift the time
 * by the zone offset.
 */
#include "game/core/TimeUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Context.h"
#include "engine/scene/Engine.h"
#include "game/core/ForwardClock.h"

namespace {
struct TimeUtilState {
    std::unique_ptr<eng::SystemWallClock> system;  // made when no engine runs
    const eng::WallClock* zoneSource = nullptr;
    int zone = 0;
    // The game's time, kept for one clock: a fresh engine is a fresh run.
    const eng::WallClock* forwardSource = nullptr;
    ForwardClock forward;
};
TimeUtilState& S() {
    return eng::Context::Current().Get<TimeUtilState>();
}

const eng::WallClock& Clock() {
    if (eng::Engine* e = eng::Engine::TryCurrent()) return e->wallClock();
    auto& s = S();
    if (!s.system) s.system = std::make_unique<eng::SystemWallClock>();
    return *s.system;
}
}  // namespace

int TimeUtil::TimeZoneInSecond() {
    auto& s = S();
    const eng::WallClock& clock = Clock();
    // Taken once per clock: a fresh engine (or none) brings its own zone.
    if (s.zoneSource != &clock) {
        s.zoneSource = &clock;
        s.zone = clock.TimeZoneOffset();
    }
    return s.zone;
}

double TimeUtil::GetCurrentTimeMillsecond() {
    return GetCurrentTime() * 1000.0;
}

namespace {
ForwardClock& Forward(const eng::WallClock& clock) {
    auto& s = S();
    if (s.forwardSource != &clock) {
        s.forwardSource = &clock;
        s.forward = ForwardClock();
    }
    return s.forward;
}
}  // namespace

double TimeUtil::GetCurrentTime() {
    const eng::WallClock& clock = Clock();
    return Forward(clock).Read(clock.Now());
}

void TimeUtil::SeenUntil(double t) {
    const eng::WallClock& clock = Clock();
    ForwardClock& forward = Forward(clock);
    forward.Read(clock.Now());
    forward.SeenUntil(t);
}

int TimeUtil::GetCurrentDay() {
    return GetCurrentDay(GetCurrentTime());
}

int TimeUtil::GetCurrentDay(double t) {
    // floor keeps days before 1970 right: one second before day 0 is day -1, where a cast would
    // give 0. The negated comparison below also sends NaN to INT_MIN.
    const double day = std::floor((t + TimeZoneInSecond()) / DayInSecond);
    // A damaged time stamp must not overflow the conversion.
    if (!(day > INT_MIN)) return INT_MIN;
    if (day > INT_MAX) return INT_MAX;
    return int(day);
}

float TimeUtil::GetNextDay() {
    const double now = GetCurrentTime();
    // With an offset of 3600 and now at 82000, the day is 0 and the result is 86400 - 3600 - 82000
    // = 800. Adding 1.0 makes the sum a double, so a day of INT_MAX cannot overflow.
    return float((GetCurrentDay(now) + 1.0) * DayInSecond - TimeZoneInSecond() - now);
}

std::string TimeUtil::pad(long long num, int n) {
    std::string s = std::to_string(num);
    if (int(s.size()) < n) s.insert(0, size_t(n) - s.size(), '0');
    return s;
}

std::string TimeUtil::FormatRemainTimeSimple(float rem, bool withday, bool fullhour) {
    // Whole seconds, capped so that a damaged value cannot overflow.
    const long long total = rem > 0 ? (long long)std::min(rem, 1e12f) : 0;
    // 90061 seconds split into 1 day, 1 hour, 1 minute and 1 second; % and / run left to right, so
    // the larger units are dropped before each division.
    const long long d = total / DayInSecond;
    const long long h = total % DayInSecond / HourInSecond;
    const long long m = total % HourInSecond / MinuteInSecond;
    const long long s = total % MinuteInSecond;
    const std::string ms = pad(m, 2) + ":" + pad(s, 2);
    if (withday && d >= 1) return std::to_string(d) + " days " + pad(h, 2) + ":" + ms;
    // With withday set, d is 0 here, so h holds all the hours; without it the days fold in, and
    // 90061 reads 25:01:01.
    if (fullhour || h >= 1 || (!withday && d >= 1))
        return pad(withday ? h : 24 * d + h, 2) + ":" + ms;
    if (m >= 1) return ms;
    return "0:" + pad(s, 2);
}
