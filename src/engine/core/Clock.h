#pragma once
// The two clocks of the game. The frame clock measures scaled frame time (it stops while
// the time scale is 0); the wall clock says what time it is in the world (seconds since
// 1970 UTC) and keeps running while the game is paused or a video plays.
#include <memory>

namespace eng {

class FrameClock {
  public:
    static constexpr float kMaxDelta = 1.f / 3.f;

    // Called once per frame by the engine with the real (unscaled) frame time.
    void Advance(float realDt);
    float deltaTime() const { return m_delta; }
    float unscaledDeltaTime() const { return m_unscaled; }
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
    double time() const { return m_time; }  // scaled seconds since start
    double unscaledTime() const { return m_unscaledTime; }
    long frameCount() const { return m_frames; }

  private:
    float m_delta = 0, m_unscaled = 0, m_timeScale = 1;
    double m_time = 0, m_unscaledTime = 0;
    long m_frames = 0;
};

class WallClock {
  public:
    virtual ~WallClock() = default;
    // Seconds since 1970-01-01 UTC, with fractions.
    virtual double Now() const = 0;
    // Offset of local time from UTC in whole seconds, positive east of Greenwich.
    virtual int TimeZoneOffset() const = 0;
    // Called by the engine each frame with the unscaled frame time (simulated clocks advance).
    virtual void OnFrame(double /*unscaledDt*/) {}
};

class SystemWallClock : public WallClock {
  public:
    SystemWallClock();
    double Now() const override;
    int TimeZoneOffset() const override { return m_tz; }

  private:
    int m_tz;
};

// A wall clock for headless runs and tests: starts at a given instant, advances with the
// frame time and can be jumped forward (offline time, a new day) or back.
class SimulatedWallClock : public WallClock {
  public:
    explicit SimulatedWallClock(double start, int tzOffset = 0) : m_now(start), m_tz(tzOffset) {}
    double Now() const override { return m_now; }
    int TimeZoneOffset() const override { return m_tz; }
    void OnFrame(double dt) override { m_now += dt; }
    void Advance(double seconds) { m_now += seconds; }
    void Set(double t) { m_now = t; }
    void SetTimeZoneOffset(int tz) { m_tz = tz; }

  private:
    double m_now;
    int m_tz;
};

// The local zone offset of the machine, in seconds.
int LocalTimeZoneOffset();

}  // namespace eng
