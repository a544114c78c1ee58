#pragma once
// A run's progress as CSV: one row per simulated minute, and one for each event of note (a
// new best defender, a level won or lost, an offline collection), with the play time, and the
// coins and gems gained so far. Balance runs plot and check it.
#include <cstdio>
#include <string>

namespace app {

// What a simulated player has done that the game's own counters do not show.
struct PlayCounts {
    int videos = 0, offline = 0;
    int spins = 0;           // wheel prizes taken through the claim window
    int claims = 0;          // daily task and achievement rewards taken through the claim window
    double played = 0;       // seconds of play, time away left out
    double offlinePaid = 0;  // coins collected from the offline window, as they were shown
};

class Timeline {
  public:
    static constexpr const char* kHeader =
        "seconds,level,wave,max_defender,log10_coins,gems,kills,merges,videos,spins,claims,"
        "played,coins_earned,gems_earned,offline_paid,event";

    // Throws std::runtime_error when the file cannot be written.
    explicit Timeline(const std::string& file);
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Once per frame with the simulated time (time away included) and the player's counters.
    void Sample(double simSeconds, const PlayCounts& counts);
    void Finish(double simSeconds, const PlayCounts& counts);
    // log10 of a whole decimal number of any length; 0 counts as 0, a negative one as -1.
    static double Log10OfDecimal(const std::string& digits);

  private:
    void Row(double simSeconds, const PlayCounts& counts, const char* event);
    std::FILE* m_file = nullptr;
    double m_nextMinute = 0;
    int m_best = -1, m_level = -1, m_wave = -1, m_lost = -1, m_offline = 0;
    bool m_merged = false;
    // Coins and gems gained so far (the rises between frames; spending is left out).
    double m_coins = -1, m_coinsEarned = 0;
    int m_gems = -1;
    long long m_gemsEarned = 0;
};

}  // namespace app
