#pragma once
// The player's progress for the whole run: coins, level and wave, the furthest point
// reached, the twelve grid cells, defender counts, the best defender level, the name, the
// free wheel spins, the tutorial step and a few time stamps. Init() loads the caches from
// the protected store once, and pays what the last run granted but had not landed
// (OwedGrants); every setter writes through at once, so there is no save step and a crash
// loses nothing already set. A saved value that cannot be read (edited by
// hand, out of range) falls back to its default with a logged warning; the rest survives.
// All state lives in the run's context.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/BigInteger.h"

class LevelMeta;
class LeaderBoardMeta;

// Which feature asks for the recommended defender.
enum class GetDefenderType { Offline = 0, Shop = 1 };
enum class TimeType { Hour = 0, Minute = 1, Second = 2 };

class GameData {
  public:
    // Save keys.
    static constexpr const char* coinSaveKey = "SAVEKEY_coin";
    static constexpr const char* userLevelSaveKey = "SAVEKEY_userLevel";
    static constexpr const char* maxLevelIdSaveKey = "SAVEKEY_maxLevelId";
    static constexpr const char* gridDefenderIdSaveKey = "SAVEKEY_gridDefenderId";  // + cell
    static constexpr const char* defenderNumSaveKey = "SAVEKEY_defenderNum";        // + level
    static constexpr const char* buyDefenderNumSaveKey = "SAVEKEY_buyDefenderNum";  // + level
    static constexpr const char* maxDefenderIdSaveKey = "SAVEKEY_maxDefenderId";
    static constexpr const char* nameKey = "PlayerName_Key";
    static constexpr const char* timeStampSaveKey = "SAVEKEY_timeStamp";
    static constexpr const char* isItNewDay = "SAVEKEY_isItNewDay";
    static constexpr const char* OfflineTime = "SAVEKEY_OfflineTime";
    // Seconds away already counted by an offline window but not collected yet.
    static constexpr const char* offlineOwedSaveKey = "SAVEKEY_offlineOwed";
    static constexpr const char* shopAdsTime = "SAVEKEY_shopAdsTime";
    static constexpr const char* WheelNumberOfFree = "SAVEKEY_NumberOfFree";
    static constexpr const char* NoviceGuideID = "SAVEKEY_NoviceGuideID";
    // Defenders bought or dropped while every cell was taken, waiting for a free cell.
    static constexpr const char* boughtQueueSaveKey = "SAVEKEY_defenderList3";
    static constexpr const char* droppedQueueSaveKey = "SAVEKEY_defenderList2";
    // The stored name before one was made.
    static constexpr const char* noName = "__null__";

    // Calls into windows and services that other subsystems provide; each does nothing
    // until its owner sets it (the boss warning, the new-defender window, the main screen's
    // rank display, the tutorial window, analytics).
    struct Hooks {
        std::function<void()> showBossWarning;
        std::function<void(int defenderId)> showNewDefender;
        std::function<void()> refreshRank;
        // Only while the tutorial window is open.
        std::function<void(int step)> showNoviceGuideStep;
        std::function<void(const std::string& name, const std::map<std::string, std::string>&)>
            logEvent;
        // After a refused step, once the caches are read again: the board follows the save.
        std::function<void()> saveRefused;
    };
    static Hooks& hooks();

    static void Init();
    // Reads every cache again from the store (after a step the disk refused rolled the store
    // back to the file), then tells the board and the counters.
    static void ReadSaveAgain();
    // The level a boss beaten by the last run opened, if that run ended before it rose.
    static void RiseForABeatenBoss();
    static void LoadCaches(double timeDefault, const std::string& offlineDefault);

    // Coins.
    // The coins without a copy (compared on every coin change); valid until the next change.
    static const BigInteger& getCoin();
    static const BigInteger& getCoinRef();
    static std::string getCoinString();
    static void setCoin(const BigInteger& num);
    // Adds dn; a negative dn never takes the coins below 0. Returns the new amount.
    // The new amount, valid until the next change.
    static const BigInteger& changeCoin(const BigInteger& dn);

    // Level and wave.
    static int getLevel();
    static int getWave();
    static const LevelMeta* getLevelMeta();
    static int getMaxLevelId();
    static void setLevel(int num);
    static int changeWave(int dn);
    static void setWave(int num);
    static void setMaxLevelId(int n);
    // The level whose boss was beaten while its result has not closed (the level rises as it
    // closes): a run that ends first rises at the next load. A level set clears it.
    static constexpr const char* bossBeatenSaveKey = "SAVEKEY_bossBeatenLevel";
    static bool setBossBeaten(int level);

    // Grid: -1 locked, 0 open and empty, n > 0 a defender of level n; cells 0 to 11.
    static int getGridDefenderId(int index);
    static void setGridDefenderId(int index, int gridDefenderId);
    // The lowest open and empty cell, -1 when there is none.
    static int getGridEmptyIndex();

    // Whole board steps. Each writes its cells, counts and coins in one store transaction, so
    // a crash leaves the save as it was before the step or after it, never in between. A cell
    // out of range is logged and the step skipped. Each returns whether the step was saved
    // (inside a larger step: whether nothing was refused so far); when not, memory is as
    // the file is and the caller must not go on as if it had happened.
    // A new defender `id` in `cell`: the cell and the count of that level.
    static bool PlaceDefender(int cell, int id);
    // A bought defender: the cell, the count of that level, the purchase count and the coins;
    // `more` runs inside the same step (the achievement count).
    static bool BuyDefender(int cell, int id, const BigInteger& price,
                            const std::function<void()>& more = {});
    // Runs `step` with every save it makes grouped into one transaction, for a step decided
    // above the state (a gem purchase places its defender through the battle).
    static bool SaveAsOneStep(const std::function<void()>& step);
    // The defender in `from` into the empty cell `to`.
    static bool MoveDefender(int from, int to);
    // The defenders of two cells exchanged.
    static bool SwapDefenders(int a, int b);
    // The two equal defenders of `from` and `to` become one of the next level in `to`.
    static bool MergeDefenders(int from, int to);
    // The defender of `cell` thrown away: the cell is empty.
    static bool TrashDefender(int cell);
    // Opens the locked `cell` for `price` coins; false (nothing written) when it is not
    // locked, the coins are short or the step was refused.
    static bool UnlockGrid(int cell, const BigInteger& price);

    // A waiting queue as saved: levels in order, as decimal text joined by ','. Entries that
    // are not defender levels, and any past maxQueuedDefenders, are dropped with a warning
    // naming the key.
    static constexpr int maxQueuedDefenders = 1000;
    static std::deque<int> getDefenderQueue(const char* key);
    static bool setDefenderQueue(const char* key, const std::deque<int>& ids);

    // Defenders. Counts are never below 0; purchases per level stop at maxBuyDefenderNum,
    // where a price already has hundreds of digits, so a damaged save cannot make the exact
    // price computation take seconds.
    static constexpr int maxBuyDefenderNum = 10000;
    static int getDefenderNum(int id);
    static void setDefenderNum(int id, int num);
    static float changeDefenderNum(int id, int dn);
    static int getBuyDefenderNum(int id);
    static void setBuyDefenderNum(int id, int num);
    static float changeBuyDefenderNum(int id, int dn);
    static int getMaxDefenderId();
    static void tryMaxDefenderId(int id);
    static void setMaxDefenderId(int id);
    static float UserUpLevelProgres();

    // Name.
    static std::string GetUserName();
    static void SetUserName(const std::string& name);

    // Free wheel spins.
    static int getWheelNumberOfFree();
    static int changeWheelNumberOfFree();
    static void setWheelNumberOfFree(int number);

    // Tutorial step: 1 to 8 while it runs, -1 once over.
    static int getNoviceGuideID();
    static int changeNoviceGuideID();
    static void setNoviceGuideID(int number);

    // Shop video offer.
    static int64_t getShopAdsTime();
    static void setShopAdsTime(int time);

    // Prices. The growth base of a defender's price: single-precision constants widened.
    static double DefenderPriceBase(int id);
    // Coin reward worth one more defender `id`: the price formula in single precision with
    // a 32-bit factor that saturates. Never charged.
    static BigInteger GetDefenderBuyPrice(int id);
    // The recommended defender id (may be 0 or negative for a small best level).
    static int T(GetDefenderType type);

    // Leaderboard place (0-based; the rank shown is one more). Not saved.
    // Recomputes the place, then sends "RefreshLeaderBoard".
    static void PlayerRanking();
    // The place as last computed.
    static int UserOrder();
    // PlayerRanking(), then the rank shown.
    static int GetRefreshUserOrder();
    // Whether level `level`, wave `wave` is at least as far as the rival of `row` (the
    // level first, the wave only within the same level).
    static bool Reached(int level, int wave, const LeaderBoardMeta& row);

    // New day.
    static bool changeIsItNewDay();
    // On a later local day than the saved day stamp: the video spins of the lucky wheel back
    // to their daily number and the stamp to now, as one step. True when the day was new.
    static bool RenewDailySpins();
    static void setIsItNewDay();

    // The offline stamp as stored.
    static const std::string& getOfflineTimeText();
    // Moves the stamp to now and saves it, unless the clock reads earlier than the stamp
    // (set back): then it stays.
    static void setOfflineTime();
    // Now minus the stamp in whole hours, seconds or minutes (any other type), truncated
    // toward zero and saturated to the 32-bit range.
    static int GetOfflineTimeToInt(TimeType type);
    // Seconds away counted but not collected (0 when none; a damaged value reads as 0).
    static int getOfflineOwed();
    static void setOfflineOwed(int seconds);
    // The time away still to pay, for an offline window: what is owed plus the absence since
    // the stamp. When that is at least `minSeconds` it is saved as owed and the stamp moved
    // to now, as one step, so a pause or a quit before collecting loses none of it. Returns
    // the seconds (saturated to the 32-bit range).
    static int TakeOfflineAbsence(int minSeconds);
    // The stamp's text for a time in seconds since 1970: UTC ticks of 100 ns since
    // 0001-01-01 with bit 63 set (a local-time mark), so the text is a negative number.
    static std::string OfflineTimeText(double seconds);
    // The seconds since 1970 of such a text; nullopt when it is not one.
    static std::optional<double> OfflineTimeSeconds(const std::string& text);
};
