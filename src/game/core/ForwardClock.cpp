/*
 * Turns wall clock readings into a time that never runs backwards.
 */
#include "game/core/ForwardClock.h"

#include <algorithm>
#include <cmath>

double ForwardClock::Read(double wall) {
    if (!std::isfinite(wall)) return m_now;
    if (!m_started) {
        m_started = true;
        m_now = m_lastWall = wall;
        return m_now;
    }
    const double step = wall - m_lastWall;
    // Must be taken before m_lastWall is overwritten.
    const bool behind = m_now > m_lastWall;
    m_lastWall = wall;
    if (!(step > 0)) return m_now;
    // With m_now 100 and the last reading 40, a reading of 70 gives 101, one of 130 gives 130.
    m_now = behind ? std::max(m_now + std::min(step, kMaxStepBehind), wall) : wall;
    return m_now;
}

void ForwardClock::SeenUntil(double t) {
    if (std::isfinite(t) && m_started && t > m_now) m_now = t;
}
