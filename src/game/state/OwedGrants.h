#pragma once
// Rewards granted but not yet in the purse. A reward is decided at a click but lands 0.9 s
// later, when the title bar's fly-in arrives, and a wheel spin is paid before its prize is
// known. So a grant is first saved as owed, in the same step as what goes with it (a claim
// flag, the gems it cost, the video count, the offline stamp), and landing moves it from
// owed into the purse in one more step. What a run leaves owed (killed, or quit within the
// 0.9 s) is paid when the next run loads its progress: a reward is never half granted.
// A wheel spin's prize is fixed when the spin starts and owed from then on, in the step that
// takes its price; it goes through the claim window, so the main screen pays it, not the load.
#include "game/core/BigInteger.h"

class OwedGrants {
  public:
    static constexpr const char* coinKey = "SAVEKEY_owedCoin";
    static constexpr const char* gemKey = "SAVEKEY_owedGem";
    // Video spins owed back by saves from before a spin's prize was owed instead.
    static constexpr const char* spinKey = "SAVEKEY_owedSpin";
    // The wheel prize (its row id) of a spin that has not settled; absent or -1 for none.
    static constexpr const char* wheelPrizeKey = "SAVEKEY_owedWheelPrize";

    struct Grant {
        BigInteger coins{0};
        int gems = 0;
        int wheelSpins = 0;
        bool IsZero() const { return coins.IsZero() && gems == 0 && wheelSpins == 0; }
        bool operator==(const Grant&) const = default;
    };

    // A landing the disk refused is tried again this much later.
    static constexpr float kLandRetrySeconds = 5;

    // Each step returns whether it was saved (inside a larger step: whether nothing was
    // refused so far).
    // What is owed now; a saved value that cannot be read (or below 0) counts as 0.
    static Grant Owed();
    // Adds `g` to what is owed. Group it with what goes with it (GameData::SaveAsOneStep).
    static bool Owe(const Grant& g);
    // Pays `g` into the purse (coins, gems, free wheel spins) and takes it off what is owed,
    // in one step; what was never owed is paid all the same.
    static bool Land(const Grant& g);
    // Takes `g` off what is owed without paying it: the spin paid its prize, or the reward
    // window closed without a claim.
    static bool Forgive(const Grant& g);
    // Owes `g` now and lands it `delay` seconds later (a scheduled call).
    static bool PayLater(float delay, const Grant& g);
    // Lands `g`, owed already, `delay` seconds later.
    static void LandLater(float delay, const Grant& g);
    // Pays everything owed but a wheel prize, with a log line; the progress calls it once as
    // it loads.
    static void SettleAll();

    static constexpr int NoWheelPrize = -1;
    // The wheel prize owed (a spin item id), NoWheelPrize for none.
    static int OwedWheelPrize();
    // Owes the prize `itemId`; group it with the spin's price.
    static void OweWheelPrize(int itemId);
    // The owed wheel prize is being paid (group it with the payment).
    static void ForgiveWheelPrize();

    // The coins of boss results not taken yet: owed from the moment the boss wave ends, so a
    // run that ends while the result shows (or waits its turn) loses nothing. Its window pays
    // them as it closes; what a run leaves is paid through the claim window at the next
    // start, so the load does not settle it.
    static constexpr const char* bossRewardKey = "SAVEKEY_owedBossReward";
    // What is owed; a saved value that cannot be read (or below 0) counts as 0.
    static BigInteger OwedBossReward();
    // Adds `coins` to what is owed.
    static bool OweBossReward(const BigInteger& coins);
    // Takes `coins` off what is owed, never below 0 (group it with their payment).
    static bool ForgiveBossReward(const BigInteger& coins);
};
