/*
 * Writes a run's progress as CSV by comparing the game state of each frame with the one before.
 * Sample adds up gains, writes a row for each change it detects, stores the new values, and then
 * writes the minute row if one is due. Row formats them all, and Finish adds the closing one.
 */
#include "app/Timeline.h"

#include <cmath>
#include <stdexcept>

#include "game/battle/DefenderManager.h"
#include "game/battle/GamePlay.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"

namespace app {

Timeline::Timeline(const std::string& file) : m_file(std::fopen(file.c_str(), "w")) {
    if (!m_file) throw std::runtime_error("cannot write the timeline '" + file + "'");
    std::fprintf(m_file, "%s\n", kHeader);
}

Timeline::~Timeline() {
    if (m_file) std::fclose(m_file);
}

// Works on text because an amount may be too long for a double. For the 20 digits
// 12345678901234567890, the first 15 give a log10 of about 14.09 and the remaining 5 add 5, so the
// result is about 19.09.
double Timeline::Log10OfDecimal(const std::string& digits) {
    // A negative amount shows as -1, below any real one, so the gates catch it.
    if (!digits.empty() && digits[0] == '-') return -1;
    if (digits.empty() || digits == "0") return 0;
    // The first digits give the fraction; the length gives the magnitude.
    const size_t lead = std::min<size_t>(digits.size(), 15);
    const double head = std::stod(digits.substr(0, lead));
    return std::log10(head) + double(digits.size() - lead);
}

void Timeline::Row(double simSeconds, const PlayCounts& c, const char* event) {
    // The values must stay in the column order of kHeader, and each format must match its
    // argument's type.
    std::fprintf(m_file, "%.1f,%d,%d,%d,%.3f,%d,%d,%d,%d,%d,%d,%.1f,%.4e,%lld,%.4e,%s\n",
                 simSeconds, GameData::getLevel(), GameData::getWave(),
                 GameData::getMaxDefenderId(), Log10OfDecimal(GameData::getCoin().ToString()),
                 UserData::getUserGem(), GamePlay::kills(), DefenderManager::merges(), c.videos,
                 c.spins, c.claims, c.played, m_coinsEarned, m_gemsEarned, c.offlinePaid, event);
}

void Timeline::Sample(double simSeconds, const PlayCounts& counts) {
    const int best = GameData::getMaxDefenderId(), level = GameData::getLevel();
    const int lost = GamePlay::wavesLost(), wave = GameData::getWave();
    const double coins = GameData::getCoin().ToDouble();
    const int gems = UserData::getUserGem();
    // Only rises count: 100, 150, then 120 coins adds 50. The -1 start value keeps the opening
    // balance from counting as earned.
    if (m_coins >= 0 && coins > m_coins) m_coinsEarned += coins - m_coins;
    if (m_gems >= 0 && gems > m_gems) m_gemsEarned += gems - m_gems;
    m_coins = coins, m_gems = gems;
    // The first call has nothing to compare with, so it only sets the baseline.
    if (m_best >= 0) {
        if (!m_merged && DefenderManager::merges() > 0) Row(simSeconds, counts, "first-merge");
        // A wave change that comes with a level change gets no row of its own.
        if (wave != m_wave && level == m_level) Row(simSeconds, counts, "wave");
        if (best > m_best) Row(simSeconds, counts, "best");
        if (level > m_level) Row(simSeconds, counts, "won");
        if (lost > m_lost) Row(simSeconds, counts, "lost");
        if (counts.offline > m_offline) Row(simSeconds, counts, "offline");
    }
    m_best = best, m_level = level, m_wave = wave, m_lost = lost;
    m_offline = counts.offline;
    m_merged = DefenderManager::merges() > 0;
    if (simSeconds >= m_nextMinute) {
        // At 130 seconds the next row is due at 180. A jump to 3725 writes one row and sets the
        // next to 3780.
        Row(simSeconds, counts, "");
        // Time away passes in one jump: the next row is a minute after this one.
        m_nextMinute = (std::floor(simSeconds / 60) + 1) * 60;
    }
}

void Timeline::Finish(double simSeconds, const PlayCounts& counts) {
    Row(simSeconds, counts, "end");
    std::fflush(m_file);
}

}  // namespace app
