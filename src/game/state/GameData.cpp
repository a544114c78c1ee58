/*
 * Holds the player's progress (coins, level, wave, grid cells, defender counts, tutorial step,
 * time stamps) in one state object per context and writes changes through to the preference store.
 * Init fills that state from the save and has to run first; later the cached getters answer from
 * memory, while a few values such as the defender queues are read from the store on each call.
 * Changes that touch several values run inside a preference transaction. When a write is refused,
 * the handler set by Init reloads the caches from the store, then tells the screens through hooks
 * and events.
 */
#include "game/state/GameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/PrefTransaction.h"
#include "game/core/GameEvent.h"
#include "game/core/InvokeFunc.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/core/TutorialStep.h"
#include "game/core/UnsetHook.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/OwedGrants.h"
#include "game/state/PlayerName.h"
#include "game/state/PlayerSettings.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/LevelMeta.h"
#include "game/tables/MetaManager.h"

namespace {

// The caches hold these defaults until Init() runs.
struct GameDataState {
    BigInteger _coinCache{2000};
    int _levelCache = 1;
    int _waveCache = 1;
    // Level times 100 plus wave, so 101 is level 1, wave 1.
    int _maxLevelIdCache = 101;
    std::vector<int> _gridDefenderIdCache;
    // Both count maps fill on demand through Count and are emptied by LoadCaches.
    std::map<int, int> _defenderNumCache;
    std::map<int, int> _buyDefenderNumCache;
    int _maxDefenderId = 1;
    int _WheelNumberOfFree = 3;
    // Game time in whole seconds from which the video offer is ready; -1 lies in the past, so it
    // is ready at once.
    int64_t _shopAdstime = -1;
    int _NoviceGuideID = 0;
    double _timeStampCache = 0;
    bool _isItNewDay = false;
    // Same text form as the saved stamp; "0" parses as a moment in year 1, so setOfflineTime
    // replaces it.
    std::string _OfflineTime = "0";
    BigInteger _coinSum;    // room for the sum of a change
    std::string _coinText;  // the coin amount's text as last saved, its room kept
    // The payload of the coin event, kept so that telling the screens copies no vector.
    std::vector<std::any> _coinEventArgs{BigInteger()};
    // Id of the current level row; looked up when asked so no pointer outlives a reload.
    int levelMetaId = 0;
    // Set by setNoviceGuideID and not reset on a reload; it stops getNoviceGuideID from moving the
    // tutorial on by itself once a step was set in this run.
    bool _onviceIsShow = false;
    GameData::Hooks hooks;
    eng::Random names{0x5eed};  // when no engine runs (tools, tests without a scene)
};

// The state belongs to the current context, so a new context starts again from the defaults above.
GameDataState& S() {
    return eng::Context::Current().Get<GameDataState>();
}

// Makes (level, wave) the current row; a missing row is logged and the old one kept.
void SelectLevelRow(int level, int wave) {
    const int id = LevelMeta::getId(level, wave);
    if (MetaManager::levelMetas().contains(id))
        S().levelMetaId = id;
    else
        Logs::Error("level table has no row", id);
}

// A saved integer that must lie in [lo, hi]; anything else reads as the default.
int ReadInt(const std::string& key, int defaultValue, int lo, int hi) {
    // The bad value stays in the save until the next set of this key; here it is replaced in
    // memory.
    const int v = CodePlayerPrefs::GetInt(key, defaultValue);
    if (v >= lo && v <= hi) return v;
    eng::EngineLog::Warning(fmt::format("saved value '{}' is outside {}..{}; using the default {}",
                                        key, lo, hi, defaultValue));
    return defaultValue;
}

void LogEvent(const std::string& name, int id) {
    UnsetHook::Call(S().hooks.logEvent, "GameData.logEvent", name,
                    std::map<std::string, std::string>{{"id", std::to_string(id)}});
}

void RefreshRank() {
    UnsetHook::Call(S().hooks.refreshRank, "GameData.refreshRank");
}

std::string GridKey(int index) {
    return GameData::gridDefenderIdSaveKey + std::to_string(index);
}

bool ValidCell(int index) {
    if (index >= 0 && index < GameConstance::gridCount) return true;
    Logs::Error("grid cell out of range", index);
    return false;
}

// Counts of defenders per level, loaded on the first read of a level and kept in 0..cap.
int& Count(std::map<int, int>& cache, const char* key, int id, int cap) {
    // The reference stays valid while other levels are added, as std::map does not move its nodes,
    // but LoadCaches clears the map and ends it.
    auto it = cache.find(id);
    if (it == cache.end())
        it =
            cache.emplace(id, CodePlayerPrefs::GetIntIn(key + std::to_string(id), 0, 0, cap)).first;
    return it->second;
}

void SetCount(std::map<int, int>& cache, const char* key, int id, int num, int cap) {
    // Clamped before both writes so that cache and store hold the same number.
    num = std::clamp(num, 0, cap);
    cache[id] = num;
    CodePlayerPrefs::SetInt(key + std::to_string(id), num);
}

// A change of a count that saturates instead of wrapping.
int AddCount(int num, int dn) {
    // Summed in 64 bits: 2147483647 + 1 stays 2147483647, and 3 - 5 gives 0.
    return int(std::clamp<int64_t>(int64_t(num) + dn, 0, std::numeric_limits<int>::max()));
}

constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001
constexpr int64_t kTicksPerSecond = 10000000;
// Set on each stamp written and masked off when one is read. It is the sign bit, so saved stamps
// appear as negative numbers.
constexpr uint64_t kLocalKind = uint64_t(1) << 63;
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
// A clock set back further than this since the last run is worth a line in the log.
constexpr double kClockBackNoticeSeconds = 60;

// Whole seconds of a clock reading, saturated into 64 bits (NaN reads as 0).
int64_t WholeSeconds(double t) {
    // Well inside the 64-bit range (about 9.2e18), so the cast is defined and setShopAdsTime can
    // still add an int without overflow.
    constexpr double kLimit = 4.0e18;
    // NaN is the one value unequal to itself; clamp would let it through to an undefined cast.
    if (!(t == t)) return 0;
    return int64_t(std::clamp(std::floor(t), -kLimit, kLimit));
}

// The latest moment an earlier run saw (the new-day stamp, the offline stamp, written every
// few seconds of play): the game's time goes on from there, so a clock set back between runs
// counts no time away and brings no new day.
void SeeSavedMoments(double dayStamp, const std::optional<double>& offlineStamp) {
    // A missing day stamp arrives as NaN and becomes minus infinity, so the offline stamp wins the
    // max. With neither stamp, `behind` is minus infinity and nothing is logged.
    double latest = std::isfinite(dayStamp) ? dayStamp : -std::numeric_limits<double>::infinity();
    if (offlineStamp) latest = std::max(latest, *offlineStamp);
    // Measured before SeenUntil moves the game's time on, as the gap would not show afterwards. A
    // last moment of 10000 against a clock of 9900 gives 100 s, which is logged.
    const double behind = latest - TimeUtil::GetCurrentTime();
    if (behind > kClockBackNoticeSeconds)
        eng::EngineLog::Warning(fmt::format(
            "the clock reads {} s earlier than the last run saw; the game's time goes on from "
            "that moment",
            WholeSeconds(behind)));
    TimeUtil::SeenUntil(latest);
}

}  // namespace

GameData::Hooks& GameData::hooks() {
    return S().hooks;
}

// The order matters: the wave is set before LoadCaches, which picks the level row with it, and the
// handlers are in place before the steps below that may write.
void GameData::Init() {
    auto& s = S();
    StringTools::SetNotation(StringTools::Notation(UserData::getUserNumberNotation()));
    PlayerSettings::Apply();
    s._waveCache = 1;
    // Read before LoadCaches, which may move the game's time on to a saved moment; it stands in
    // for stamps the save lacks.
    const double now = TimeUtil::GetCurrentTime();
    LoadCaches(now, OfflineTimeText(now));
    // A step the disk refused leaves the store as the file is: the caches follow it.
    eng::PrefStore::SetRefusalHandler([] { ReadSaveAgain(); });
    // Saving is tried again on the game's own clock (simulated in a headless run).
    eng::PrefStore::SetClock([] { return TimeUtil::GetCurrentTime(); });
    // Compares the saved mark with the level just loaded, so it cannot run before LoadCaches.
    RiseForABeatenBoss();
    OwedGrants::SettleAll();
}

// Runs when a write is refused. The present stamps serve as defaults, so a stamp missing from the
// store does not jump to another time. Caches and user data are reloaded before the hook and the
// events, so that listeners read the restored values.
void GameData::ReadSaveAgain() {
    auto& s = S();
    LoadCaches(s._timeStampCache, s._OfflineTime);
    UserData::ReadSaveAgain();
    UnsetHook::Call(s.hooks.saveRefused, "GameData.saveRefused");
    // Changes the number inside the std::any without making a new one. The slot has to keep
    // holding a BigInteger, or this cast throws.
    std::any_cast<BigInteger&>(s._coinEventArgs[0]) = s._coinCache;
    GameEvent::Dispatch(GameEvent::EvnetKey::CoinEvent, s._coinEventArgs);
    GameEvent::Dispatch(GameEvent::EvnetKey::GemEvent, {std::any(UserData::getUserGem())});
}

// Shared by the first load and the reload after a refused write. A bad value is logged and
// replaced by a default, so one damaged entry does not stop the rest from loading. The wave is not
// in the save and is left as it is.
void GameData::LoadCaches(double timeDefault, const std::string& offlineDefault) {
    auto& s = S();
    const std::string coinText = CodePlayerPrefs::GetString(coinSaveKey, "2000");
    auto coins = BigInteger::TryParse(coinText);
    if (!coins || coins->Sign() < 0) {
        eng::EngineLog::Warning(fmt::format(
            "saved value '{}' is not a coin amount; using the default 2000", coinSaveKey));
        coins = BigInteger(2000);
    }
    s._coinCache = *coins;
    s._levelCache = ReadInt(userLevelSaveKey, 1, 1, GameConstance::maxLevel);
    // On the first load the wave is 1; on a reload it is the wave being played.
    SelectLevelRow(s._levelCache, s._waveCache);
    // The bounds follow the level * 100 + wave form, which leaves two digits for the wave: level
    // 12, wave 5 is 1205.
    s._maxLevelIdCache = ReadInt(maxLevelIdSaveKey, 101, 101, GameConstance::maxLevel * 100 + 99);
    // From here on the grid has gridCount entries; an empty vector means that nothing was loaded
    // yet.
    s._gridDefenderIdCache.assign(GameConstance::gridCount, 0);
    for (int i = 0; i < GameConstance::gridCount; ++i) {
        // A cell naming a level the table lacks (or below -1) was opened once: keep it open,
        // empty, rather than lose the purchase or invent a defender.
        // A cell stored but unreadable was written, so opened: it stays open too.
        constexpr int kUnreadable = std::numeric_limits<int>::min();
        // The smallest int marks "no usable number"; Has then tells a cell never written, which
        // takes its starting status, from one written but unreadable.
        int v = CodePlayerPrefs::GetInt(GridKey(i), kUnreadable);
        if (v == kUnreadable)
            v = CodePlayerPrefs::Has(GridKey(i)) ? 0 : GameConstance::userGridStatus[size_t(i)];
        // A cell holds -1 while locked, 0 when open and empty, and otherwise the level of its
        // defender.
        const bool ok = v >= -1 && v <= GameConstance::maxLevel;
        if (!ok)
            eng::EngineLog::Warning(fmt::format(
                "saved cell {} holds no defender level; the cell loads open and empty", i));
        s._gridDefenderIdCache[size_t(i)] = ok ? v : 0;
    }
    // Dropped and not reloaded: Count reads each level again when asked, so counts from a refused
    // step do not live on.
    s._defenderNumCache.clear();
    s._buyDefenderNumCache.clear();
    // NaN stands for "absent" and is sorted out by the isfinite checks here and in
    // SeeSavedMoments.
    const double dayStamp =
        CodePlayerPrefs::GetDouble(timeStampSaveKey, std::numeric_limits<double>::quiet_NaN());
    const std::string offline = CodePlayerPrefs::GetString(OfflineTime, "");
    const std::optional<double> offlineStamp = OfflineTimeSeconds(offline);
    SeeSavedMoments(dayStamp, offlineStamp);
    s._timeStampCache = std::isfinite(dayStamp) ? dayStamp : timeDefault;
    s._maxDefenderId = ReadInt(maxDefenderIdSaveKey, 1, 1, GameConstance::maxLevel);
    s._WheelNumberOfFree = CodePlayerPrefs::GetIntIn(
        WheelNumberOfFree, GameConstance::WheelNumberOfFree, 0, GameConstance::WheelNumberOfFree);
    s._shopAdstime = CodePlayerPrefs::GetLong(shopAdsTime, -1);
    s._NoviceGuideID = ReadInt(NoviceGuideID, TutorialStep::BuyFirst, TutorialStep::Finished,
                               TutorialStep::PastLast);
    // Three cases: a readable stamp is kept, a missing key takes the default silently as on a
    // first run, and a key that is present but unreadable (an empty text too) takes the default
    // with a warning.
    if (offlineStamp) {
        s._OfflineTime = offline;
    } else if (offline.empty() && !CodePlayerPrefs::Has(OfflineTime)) {
        s._OfflineTime = offlineDefault;
    } else {
        eng::EngineLog::Warning(fmt::format(
            "saved value '{}' is not a time stamp; using the current time", OfflineTime));
        s._OfflineTime = offlineDefault;
    }
}

// --- coins -------------------------------------------------------------------

const BigInteger& GameData::getCoin() {
    // The reference follows later coin changes; copy the number to compare before and after.
    return S()._coinCache;
}

const BigInteger& GameData::getCoinRef() {
    return S()._coinCache;
}

std::string GameData::getCoinString() {
    return StringTools::BigintToFormatString(S()._coinCache);
}

// The store is written first and the cache follows on success, so the two cannot drift apart. The
// amount must not be negative, because LoadCaches reads a negative one as 2000.
void GameData::setCoin(const BigInteger& num) {
    auto& s = S();
    num.ToString(s._coinText);
    // A refused write leaves the coins as saved (and the refusal has told the screens).
    if (!CodePlayerPrefs::SetString(coinSaveKey, s._coinText)) return;
    s._coinCache = num;
    std::any_cast<BigInteger&>(s._coinEventArgs[0]) = num;
    GameEvent::Dispatch(GameEvent::EvnetKey::CoinEvent, s._coinEventArgs);
}

const BigInteger& GameData::changeCoin(const BigInteger& dn) {
    // Summed into a kept number: coins change on every kill.
    auto& s = S();
    s._coinSum = s._coinCache;
    s._coinSum += dn;
    // Spending stops at zero: 100 coins and a change of -150 leave 0. Code that has to refuse an
    // unaffordable price must compare before calling.
    if (dn.Sign() < 0 && s._coinSum.Sign() < 0) s._coinSum = 0;
    setCoin(s._coinSum);
    // Returns the cache and not the sum, so after a refused write the caller sees the amount that
    // still stands.
    return s._coinCache;
}

// --- level and wave ----------------------------------------------------------------

int GameData::getLevel() {
    return S()._levelCache;
}
int GameData::getWave() {
    return S()._waveCache;
}
const LevelMeta* GameData::getLevelMeta() {
    // Null when the table has no row for the id; callers have to check, as changeWave does.
    return MetaManager::levelMetas().find(S().levelMetaId);
}
int GameData::getMaxLevelId() {
    return S()._maxLevelIdCache;
}

// Leaves the wave and the level row as they were; follow it with setWave, which selects the row
// for the new level.
void GameData::setLevel(int num) {
    // At the last level a rise leads back to that same level.
    num = std::clamp(num, 1, GameConstance::maxLevel);
    S()._levelCache = num;
    CodePlayerPrefs::SetInt(userLevelSaveKey, num);
    // After the level: a run that ends between the two finds the mark stale, not due.
    if (CodePlayerPrefs::GetInt(bossBeatenSaveKey, -1) != -1)
        CodePlayerPrefs::SetInt(bossBeatenSaveKey, -1);
    LogEvent("getLevel", num);
}

// Marks the level whose boss fell, with -1 meaning no mark. RiseForABeatenBoss reads it at the
// next start if the run ends before setLevel clears it.
bool GameData::setBossBeaten(int level) {
    return CodePlayerPrefs::SetInt(bossBeatenSaveKey, level);
}

void GameData::RiseForABeatenBoss() {
    const int beaten = CodePlayerPrefs::GetInt(bossBeatenSaveKey, -1);
    if (beaten == -1) return;
    // The new level and the cleared mark are saved together, so one beaten boss cannot raise the
    // level twice. A mark of 5 at level 5 leads to level 6, wave 1; a mark of 5 at level 6 is just
    // removed.
    SaveAsOneStep([&] {
        // Marked with the level it was beaten at: a mark the level has moved past is stale.
        if (beaten == S()._levelCache) {
            eng::EngineLog::Info("the last run beat a boss and ended before the next level");
            setLevel(beaten + 1);
            setWave(1);
        }
        // setLevel has already cleared a mark that was due; this covers a stale one.
        CodePlayerPrefs::SetInt(bossBeatenSaveKey, -1);
    });
}

int GameData::changeWave(int dn) {
    auto& s = S();
    // A wave before the first has no row: the level starts over instead.
    int w = std::max(1, s._waveCache + dn);
    // Without a row (already logged) the wave only counts on.
    const LevelMeta* meta = getLevelMeta();
    // With a waveCount of 10, going from 9 to 10 shows the boss warning, and going from 10 to 11
    // starts wave 1 of the next level.
    const int c = meta ? meta->waveCount : std::numeric_limits<int>::max();
    if (w == c) UnsetHook::Call(s.hooks.showBossWarning, "GameData.showBossWarning");
    if (w > c) {
        // Has to come before setWave, which builds the best id and the row from the level in the
        // cache.
        setLevel(s._levelCache + 1);
        w = 1;
    }
    setWave(w);
    GameEvent::Dispatch(GameEvent::EvnetKey::RankEvent);
    return w;
}

// The wave itself is not saved; the store sees it only as part of a new best level id. With no row
// for the wave, the previous row stays selected.
void GameData::setWave(int num) {
    auto& s = S();
    s._waveCache = num;
    setMaxLevelId(s._levelCache * 100 + num);
    SelectLevelRow(s._levelCache, num);
    RefreshRank();
}

void GameData::setMaxLevelId(int n) {
    auto& s = S();
    // The best id only rises here, so replaying an earlier wave neither lowers it nor writes to
    // the store.
    if (n <= s._maxLevelIdCache) return;
    s._maxLevelIdCache = n;
    CodePlayerPrefs::SetInt(maxLevelIdSaveKey, n);
}

// --- grid --------------------------------------------------------------------------

int GameData::getGridDefenderId(int index) {
    const auto& grid = S()._gridDefenderIdCache;
    // A bad index or a grid not loaded yet gives -1, the same answer as a locked cell.
    if (!ValidCell(index) || grid.empty()) return -1;
    return grid[size_t(index)];
}

void GameData::setGridDefenderId(int index, int gridDefenderId) {
    if (!ValidCell(index)) return;
    auto& grid = S()._gridDefenderIdCache;
    // Before a load the grid begins as the starting layout, so the index below has an entry to
    // write to.
    if (grid.empty())
        grid.assign(GameConstance::userGridStatus.begin(), GameConstance::userGridStatus.end());
    grid[size_t(index)] = gridDefenderId;
    CodePlayerPrefs::SetInt(GridKey(index), gridDefenderId);
}

// Cell and count are committed as one change. False means a bad cell or a refused save.
bool GameData::PlaceDefender(int cell, int id) {
    if (!ValidCell(cell)) return false;
    eng::PrefTransaction tx(eng::PrefStore::Current());
    setGridDefenderId(cell, id);
    changeDefenderNum(id, 1);
    return tx.Commit();
}

// Runs `step` at once inside a transaction, so the setters it calls are saved or refused together;
// the result is that of the commit.
bool GameData::SaveAsOneStep(const std::function<void()>& step) {
    eng::PrefTransaction tx(eng::PrefStore::Current());
    step();
    return tx.Commit();
}

bool GameData::BuyDefender(int cell, int id, const BigInteger& price,
                           const std::function<void()>& more) {
    // Neither the coins nor the cell's content is checked here, so the caller makes sure of both:
    // changeCoin would empty the purse for too high a price.
    if (!ValidCell(cell)) return false;
    eng::PrefTransaction tx(eng::PrefStore::Current());
    // Runs inside the transaction, so whatever it writes to the store stands or falls with the
    // purchase.
    if (more) more();
    setGridDefenderId(cell, id);
    changeDefenderNum(id, 1);
    changeBuyDefenderNum(id, 1);
    // Sends the coin event before the commit; by then the cell and the counts already hold their
    // new values for the listeners.
    changeCoin(-price);
    return tx.Commit();
}

bool GameData::MoveDefender(int from, int to) {
    if (!ValidCell(from) || !ValidCell(to)) return false;
    // Read before the source is cleared. As the source is cleared first and the target written
    // second, a move onto the same cell keeps the defender.
    const int id = getGridDefenderId(from);
    eng::PrefTransaction tx(eng::PrefStore::Current());
    setGridDefenderId(from, 0);
    setGridDefenderId(to, id);
    return tx.Commit();
}

bool GameData::SwapDefenders(int a, int b) {
    if (!ValidCell(a) || !ValidCell(b)) return false;
    // Both are read before either is written, or one defender would be doubled and the other lost.
    const int idA = getGridDefenderId(a), idB = getGridDefenderId(b);
    eng::PrefTransaction tx(eng::PrefStore::Current());
    setGridDefenderId(a, idB);
    setGridDefenderId(b, idA);
    return tx.Commit();
}

bool GameData::MergeDefenders(int from, int to) {
    if (!ValidCell(from) || !ValidCell(to)) return false;
    // The new level comes from the target alone: two defenders of level 3 leave a 4 in `to` and an
    // empty `from`. The caller must pass equal levels below maxLevel, since a cell above it loads
    // as empty.
    const int level = getGridDefenderId(to) + 1;
    eng::PrefTransaction tx(eng::PrefStore::Current());
    setGridDefenderId(from, 0);
    setGridDefenderId(to, level);
    // Also raises the best defender when the merged level is new.
    changeDefenderNum(level, 1);
    return tx.Commit();
}

bool GameData::TrashDefender(int cell) {
    if (!ValidCell(cell)) return false;
    eng::PrefTransaction tx(eng::PrefStore::Current());
    // 0 keeps the cell open; the count for that level is not lowered.
    setGridDefenderId(cell, 0);
    return tx.Commit();
}

bool GameData::UnlockGrid(int cell, const BigInteger& price) {
    // Only a locked cell (-1) can be bought, and the price is checked here because changeCoin does
    // not refuse.
    if (!ValidCell(cell) || getGridDefenderId(cell) >= 0 || getCoin() < price) return false;
    eng::PrefTransaction tx(eng::PrefStore::Current());
    setGridDefenderId(cell, 0);
    changeCoin(-price);
    return tx.Commit();
}

// Reads a comma-separated list and keeps what is usable: "3,x,5" gives 3 and 5 with one warning.
// Entries beyond maxQueuedDefenders are dropped too, so the earliest ones stay. The store is not
// rewritten.
std::deque<int> GameData::getDefenderQueue(const char* key) {
    std::deque<int> ids;
    const std::string text = CodePlayerPrefs::GetString(key, "");
    bool dropped = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        int id = 0;
        const auto [p, ec] = std::from_chars(text.data() + at, text.data() + end, id);
        // The number must fill its whole entry, so "5a" and an empty entry are refused.
        const bool ok = ec == std::errc() && p == text.data() + end && id >= 1 &&
                        id <= GameConstance::maxLevel && int(ids.size()) < maxQueuedDefenders;
        if (ok)
            ids.push_back(id);
        else
            dropped = true;
        at = end + 1;
    }
    if (dropped)
        eng::EngineLog::Warning(fmt::format(
            "saved value '{}' holds entries that are not waiting defenders; they are dropped",
            key));
    return ids;
}

bool GameData::setDefenderQueue(const char* key, const std::deque<int>& ids) {
    std::string text;
    for (int id : ids) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    return CodePlayerPrefs::SetString(key, text);
}

// The lowest open and empty cell; locked cells hold -1 and are passed over. -1 is returned when
// there is none.
int GameData::getGridEmptyIndex() {
    const auto& grid = S()._gridDefenderIdCache;
    for (size_t i = 0; i < grid.size(); ++i)
        if (grid[i] == 0) return int(i);
    return -1;
}

// --- defenders ---------------------------------------------------------------------

int GameData::getDefenderNum(int id) {
    return Count(S()._defenderNumCache, defenderNumSaveKey, id, std::numeric_limits<int>::max());
}

void GameData::setDefenderNum(int id, int num) {
    SetCount(S()._defenderNumCache, defenderNumSaveKey, id, num, std::numeric_limits<int>::max());
}

float GameData::changeDefenderNum(int id, int dn) {
    const int num = AddCount(getDefenderNum(id), dn);
    setDefenderNum(id, num);
    tryMaxDefenderId(id);
    // A float is exact for whole numbers up to 16777216; read getDefenderNum when a larger count
    // must be exact.
    return float(num);
}

int GameData::getBuyDefenderNum(int id) {
    return Count(S()._buyDefenderNumCache, buyDefenderNumSaveKey, id, maxBuyDefenderNum);
}

void GameData::setBuyDefenderNum(int id, int num) {
    SetCount(S()._buyDefenderNumCache, buyDefenderNumSaveKey, id, num, maxBuyDefenderNum);
}

float GameData::changeBuyDefenderNum(int id, int dn) {
    setBuyDefenderNum(id, AddCount(getBuyDefenderNum(id), dn));
    // Read back because the setter caps at maxBuyDefenderNum, which AddCount does not know.
    return float(getBuyDefenderNum(id));
}

int GameData::getMaxDefenderId() {
    return S()._maxDefenderId;
}

void GameData::tryMaxDefenderId(int id) {
    if (id > S()._maxDefenderId) setMaxDefenderId(id);
}

// The window is announced by a delayed call that looks at the state again: if the best level rose
// from 5 to 6 and the save was refused meanwhile, the reload put it back to 5 and the call for 6
// does nothing.
void GameData::setMaxDefenderId(int id) {
    S()._maxDefenderId = id;
    CodePlayerPrefs::SetInt(maxDefenderIdSaveKey, id);
    // The hook is read when the call runs, so a window registered meanwhile still opens.
    InvokeFunc::AddInvokeFunc(0.5f, [id] {
        // Not for a level whose save was refused meanwhile.
        if (S()._maxDefenderId >= id)
            UnsetHook::Call(S().hooks.showNewDefender, "GameData.showNewDefender", id);
    });
    RefreshRank();
    LogEvent("MaxDefenderId", id);
}

// Counts a defender of level n as 2^n, so merging two equal ones leaves the sum unchanged. With a
// best level of 3 the goal is 2^4 = 16; cells of 3 and 2 give 8 + 4 = 12, or 75 percent. The
// result is not capped: three cells of level 3 give 150.
float GameData::UserUpLevelProgres() {
    auto& s = S();
    BigInteger sum = 0;
    for (int cell : s._gridDefenderIdCache)
        if (cell > 0) sum += BigInteger::Pow(2, unsigned(cell));
    const BigInteger whole = BigInteger::Pow(2, unsigned(s._maxDefenderId + 1));
    return (sum * 100 / whole).ToFloat();
}

// --- name --------------------------------------------------------------------------

std::string GameData::GetUserName() {
    std::string name = CodePlayerPrefs::GetString(nameKey, noName);
    if (name != noName) {
        // A name edited into the save goes through the rules of a typed one.
        const std::string clean = PlayerName::Clean(name);
        // A name that already meets the rules returns without a write.
        if (clean == name) return name;
        eng::EngineLog::Warning(
            fmt::format("saved value '{}' is not a name of up to {} shown characters; {}", nameKey,
                        PlayerName::kMaxLength,
                        PlayerName::LongEnough(clean) ? "it is cut" : "a new one is made"));
        if (PlayerName::LongEnough(clean)) {
            SetUserName(clean);
            return clean;
        }
    }
    eng::Engine* engine = eng::Engine::TryCurrent();
    eng::Random& random = engine ? engine->random() : S().names;
    name = "Visitor_" + std::to_string(random.Range(1000, 9999));
    // Saved at once, so that later calls return the same made-up name.
    SetUserName(name);
    return name;
}

void GameData::SetUserName(const std::string& name) {
    CodePlayerPrefs::SetString(nameKey, name);
}

// --- free wheel spins ----------------------------------------------------------------

int GameData::getWheelNumberOfFree() {
    return S()._WheelNumberOfFree;
}

int GameData::changeWheelNumberOfFree() {
    // To be called with a spin left: there is no lower limit here, and 0 would go on to -1.
    setWheelNumberOfFree(S()._WheelNumberOfFree - 1);
    return S()._WheelNumberOfFree;
}

void GameData::setWheelNumberOfFree(int number) {
    S()._WheelNumberOfFree = number;
    CodePlayerPrefs::SetInt(WheelNumberOfFree, number);
}

// --- tutorial ------------------------------------------------------------------------

int GameData::getNoviceGuideID() {
    // This getter can advance the tutorial, with a save and a hook call, so it is not a plain
    // read.
    auto& s = S();
    // Defender level 2 reached in an earlier run while step 4 was waiting for it.
    if (s._maxDefenderId == 2 && s._NoviceGuideID == TutorialStep::ClaimNewDefender &&
        !s._onviceIsShow)
        changeNoviceGuideID();
    return s._NoviceGuideID;
}

int GameData::changeNoviceGuideID() {
    const int step = S()._NoviceGuideID;
    // Steps outside the counting range do not go up by one but end the tutorial.
    const int next = TutorialStep::Counting(step) ? step + 1 : TutorialStep::Finished;
    setNoviceGuideID(next);
    if (TutorialStep::Running(next))
        UnsetHook::Call(S().hooks.showNoviceGuideStep, "GameData.showNoviceGuideStep", next);
    return next;
}

void GameData::setNoviceGuideID(int number) {
    auto& s = S();
    s._onviceIsShow = true;
    s._NoviceGuideID = number;
    CodePlayerPrefs::SetInt(NoviceGuideID, number);
}

// --- shop video offer ------------------------------------------------------------------

int64_t GameData::getShopAdsTime() {
    return S()._shopAdstime;
}

void GameData::setShopAdsTime(int time) {
    // `time` is a wait in seconds from now: at 1000.7 a wait of 30 stores 1030.
    const int64_t t = WholeSeconds(TimeUtil::GetCurrentTime()) + time;
    S()._shopAdstime = t;
    CodePlayerPrefs::SetLong(shopAdsTime, t);
}

// --- new day -----------------------------------------------------------------------------

bool GameData::RenewDailySpins() {
    // Opened before the day check, because that check already writes the new stamp, which belongs
    // with the refilled spins.
    eng::PrefTransaction tx(eng::PrefStore::Current());
    if (!changeIsItNewDay()) return false;
    // Sets the full number and does not add to it, so unused spins do not pile up.
    setWheelNumberOfFree(GameConstance::WheelNumberOfFree);
    setIsItNewDay();
    return true;
}

bool GameData::changeIsItNewDay() {
    // Compared before the stamp is renewed below. Asking uses up the answer: a second call on the
    // same day returns false.
    const bool newDay = TimeUtil::GetCurrentDay() > TimeUtil::GetCurrentDay(S()._timeStampCache);
    setIsItNewDay();
    return newDay;
}

void GameData::setIsItNewDay() {
    auto& s = S();
    s._isItNewDay = false;
    CodePlayerPrefs::SetInt(isItNewDay, 0);
    s._timeStampCache = TimeUtil::GetCurrentTime();
    // The shortest text that reads back as the same double, which LoadCaches gets with GetDouble.
    CodePlayerPrefs::SetString(timeStampSaveKey, fmt::format("{}", s._timeStampCache));
}

// --- offline stamp ------------------------------------------------------------------------

const std::string& GameData::getOfflineTimeText() {
    return S()._OfflineTime;
}

namespace {
// Declared early for setOfflineTime; the body stands further down, next to the code that reads the
// stamp.
int64_t OfflineStamp(double seconds);
}  // namespace

void GameData::setOfflineTime() {
    auto& s = S();
    const double now = TimeUtil::GetCurrentTime();
    const std::optional<double> stamp = OfflineTimeSeconds(s._OfflineTime);
    // The stamp only moves forward; an unreadable one is replaced.
    if (stamp && now <= *stamp) return;
    // Written in place: the stamp is saved every few seconds of play.
    std::array<char, 24> buf;
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), OfflineStamp(now));
    (void)ec;  // 24 characters hold any 64-bit integer
    s._OfflineTime.assign(buf.data(), size_t(end - buf.data()));
    CodePlayerPrefs::SetString(OfflineTime, s._OfflineTime);
}

int GameData::getOfflineOwed() {
    return CodePlayerPrefs::GetIntIn(offlineOwedSaveKey, 0, 0, std::numeric_limits<int>::max());
}

void GameData::setOfflineOwed(int seconds) {
    CodePlayerPrefs::SetInt(offlineOwedSaveKey, std::max(0, seconds));
}

// Adds the time since the stamp to the seconds still owed. With 100 owed, 50 since and a minimum
// of 60, it stores 150, renews the stamp and returns 150. The debt is not cleared here; that takes
// setOfflineOwed.
int GameData::TakeOfflineAbsence(int minSeconds) {
    const int owed = getOfflineOwed();
    const int since = std::max(0, GetOfflineTimeToInt(TimeType::Second));
    const int away = int(std::min<int64_t>(int64_t(owed) + since, std::numeric_limits<int>::max()));
    // Below the minimum nothing is written, so the old stamp keeps counting; with no new time
    // there is nothing to save.
    if (away < minSeconds || away == owed) return away;
    // The debt and the stamp belong together: a new debt with the old stamp would count the time
    // twice, and a new stamp with the old debt would lose it.
    eng::PrefTransaction tx(eng::PrefStore::Current());
    setOfflineOwed(away);
    setOfflineTime();
    return away;
}

int GameData::GetOfflineTimeToInt(TimeType type) {
    const std::optional<double> stamp = OfflineTimeSeconds(S()._OfflineTime);
    if (!stamp) return 0;
    double away = TimeUtil::GetCurrentTime() - *stamp;
    if (type == TimeType::Hour)
        away /= 3600;
    else if (type != TimeType::Second)
        away /= 60;
    // Cut toward zero: 5400 s away is 1 hour, or 90 minutes.
    away = std::trunc(away);
    // Checked before the cast, as converting a double outside the int range is undefined.
    if (away >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (away <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int(away);
}

namespace {
// The stamp's number for `seconds` since 1970.
int64_t OfflineStamp(double seconds) {
    // The stamp holds 62 bits of ticks: times beyond them (or before year 1, or NaN)
    // saturate instead of wrapping into another time.
    constexpr int64_t kLastTicks = int64_t(kTicksMask) - kUnixEpochTicks;
    const double since = std::floor(seconds * kTicksPerSecond);
    int64_t ticks = 0;  // since 1970
    // Written as a negation so that NaN, which fails each comparison, lands here too.
    if (!(since > double(-kUnixEpochTicks)))
        ticks = -kUnixEpochTicks;
    else if (since >= double(kLastTicks))
        ticks = kLastTicks;
    else
        ticks = int64_t(since);
    // 0 seconds becomes 621355968000000000 ticks with bit 63 set, which is stored as
    // -8602016068854775808.
    return int64_t(uint64_t(kUnixEpochTicks + ticks) | kLocalKind);
}
}  // namespace

std::string GameData::OfflineTimeText(double seconds) {
    return std::to_string(OfflineStamp(seconds));
}

std::optional<double> GameData::OfflineTimeSeconds(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number; trailing characters or an empty text give nullopt.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    // Masking drops the top two bits, so a stamp reads the same with or without the kind bit.
    const auto ticks = int64_t(uint64_t(value) & kTicksMask);
    return double(ticks - kUnixEpochTicks) / double(kTicksPerSecond);
}

// --- prices --------------------------------------------------------------------------------

double GameData::DefenderPriceBase(int id) {
    // The bases were single-precision constants; their widened values make the prices.
    return id == 1 ? double(1.07f) : double(1.175f);
}

BigInteger GameData::GetDefenderBuyPrice(int id) {
    const auto base = float(DefenderPriceBase(id));
    // The price grows with each purchase of this level. For level 1 after two purchases, 1.07^2 =
    // 1.1449 becomes the factor 11449, and a table price of 100 gives 1144900 / 10000 = 114.
    const float power = std::pow(base, float(getBuyDefenderNum(id)));
    const float product = std::nearbyint(power * 10000.0f);  // halves to even
    const int32_t factor =
        product >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : int32_t(product);
    // Multiplied before dividing, so the four decimals of the factor count and the fraction is
    // lost only at the end.
    return MetaManager::defenderMetas().at(id).price * factor / 10000;
}

// Finds the defender level to offer as a video reward: entry d of the row for the best level
// stands for that level minus d. With a best level of 10 and the first "AD" at index 2 the answer
// is 8; with no usable entry it is 10 - 4 = 6.
int GameData::T(GetDefenderType type) {
    const int maxId = getMaxDefenderId();
    const auto* row = MetaManager::shopSortMetas().find(maxId);
    if (!row) {
        Logs::ErrorOnce("shopSort has no row for the best defender", maxId);
        return maxId - 4;
    }
    // The wait set by setShopAdsTime holds back the other types; the Offline type ignores it.
    const bool videoReady = TimeUtil::GetCurrentTime() >= double(getShopAdsTime());
    for (size_t d = 0; d < row->MAX.size(); ++d)
        if (row->MAX[d] == "AD" && (type == GetDefenderType::Offline || videoReady))
            return maxId - int(d);
    return maxId - 4;
}
