#pragma once
// The game's time: the wall clock as it reads going forward, never earlier than any moment
// the game has already seen. A clock set back holds the game's time at the latest moment
// seen, and from there it goes on with the small steps the clock takes as time really
// passes (frames), so nothing waits out the jump; a jump forward while behind only closes
// the gap, so setting the clock back and forward again adds nothing. The latest moment of
// an earlier run comes from the save (SeenUntil). Cooldowns, boosts, scheduled calls, the
// offline stamp and the calendar day all read this time. One per run, in TimeUtil's state.
class ForwardClock {
  public:
    // The most one reading counts while the clock is behind: longer steps are jumps (or a
    // device asleep), whose length cannot be told from a change of the clock.
    static constexpr double kMaxStepBehind = 1;

    // The game's time for the wall clock reading `wall` (seconds since 1970). A reading
    // that is not a finite number changes nothing.
    double Read(double wall);
    // `t` was seen already (a saved stamp): the game's time reads no earlier from now on.
    void SeenUntil(double t);
    // How far the wall clock, as last read, lies behind the game's time.
    double Behind() const { return m_started && m_now > m_lastWall ? m_now - m_lastWall : 0; }

  private:
    bool m_started = false;
    double m_now = 0, m_lastWall = 0;
};
