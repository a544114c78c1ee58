#pragma once
// The game's clock and countdown texts. Time is the wall clock (seconds since 1970 UTC),
// the engine's when one runs, else the system's, read going forward only (ForwardClock):
// it never reads earlier than a moment the game has seen. Calendar days are local days of
// that time, from the time-zone offset taken once per run from the clock.
#include <string>

class TimeUtil {
  public:
    static constexpr int MinuteInSecond = 60;
    static constexpr int HourInSecond = 60 * MinuteInSecond;
    static constexpr int DayInSecond = 24 * HourInSecond;
    static constexpr int WeekInSecond = 7 * DayInSecond;
    // Local offset from UTC in whole seconds, positive east of Greenwich.
    static int TimeZoneInSecond();

    static double GetCurrentTimeMillsecond();
    // The game's time: never earlier than it read before, nor than SeenUntil's moments.
    static double GetCurrentTime();
    // A moment the game saw in an earlier run (a saved stamp): the time reads no earlier.
    static void SeenUntil(double t);
    // Local calendar day number; changes at local midnight.
    static int GetCurrentDay();
    static int GetCurrentDay(double t);
    // Seconds until the next local midnight.
    static float GetNextDay();
    // The decimal text of num with leading "0"s up to n characters (never cut).
    static std::string pad(long long num, int n);
    // Countdown text: "1 days 01:01:01", "25:01:01", "01:05", "0:05" (fractions dropped).
    static std::string FormatRemainTimeSimple(float rem, bool withday = false,
                                              bool fullhour = false);
};
