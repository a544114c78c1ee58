/*
 * Records granted rewards in the preference store before they reach the player's balances, so a
 * run that ends early still owes them. PayLater writes the debt through Owe, and LandLater
 * schedules Land, which pays the grant and takes it off the debt in one transaction. SettleAll
 * pays in one go whatever is still recorded. The wheel prize and the boss reward have keys of
 * their own and are only recorded and cleared here, not paid.
 */
#include "game/state/OwedGrants.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/PrefTransaction.h"
#include "game/core/InvokeFunc.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"

namespace {

using Grant = OwedGrants::Grant;

// Callers add or subtract in 64 bits first, so the sum cannot overflow before it is clamped:
// 2147483647 + 5 stays 2147483647, and 3 - 5 becomes 0.
int Saturate(int64_t v) {
    return int(std::clamp<int64_t>(v, 0, std::numeric_limits<int>::max()));
}

// Never negative: a missing key is silently 0, while unreadable or negative text is logged by key
// and also counts as 0.
BigInteger OwedCoins(const char* key) {
    if (!CodePlayerPrefs::Has(key)) return 0;
    auto v = BigInteger::TryParse(CodePlayerPrefs::GetString(key));
    if (v && v->Sign() >= 0) return *v;
    eng::EngineLog::Warning(
        fmt::format("saved value '{}' is not a coin amount; nothing owed", key));
    return 0;
}

// Overwrites all three amounts, so callers hold a transaction to keep them from being saved apart.
void Store(const Grant& g) {
    CodePlayerPrefs::SetString(OwedGrants::coinKey, g.coins.ToString());
    CodePlayerPrefs::SetInt(OwedGrants::gemKey, g.gems);
    CodePlayerPrefs::SetInt(OwedGrants::spinKey, g.wheelSpins);
}

// `owed` less `g`, never below 0.
Grant Less(Grant owed, const Grant& g) {
    owed.coins -= g.coins;
    if (owed.coins.Sign() < 0) owed.coins = 0;
    owed.gems = Saturate(int64_t(owed.gems) - g.gems);
    owed.wheelSpins = Saturate(int64_t(owed.wheelSpins) - g.wheelSpins);
    return owed;
}

// Spins above the cap are lost, yet Land still takes the full grant off the debt.
void Pay(const Grant& g) {
    if (!g.coins.IsZero()) GameData::changeCoin(g.coins);
    if (g.gems != 0) UserData::changeUserGem(g.gems);
    if (g.wheelSpins != 0)
        GameData::setWheelNumberOfFree(
            std::min(Saturate(int64_t(GameData::getWheelNumberOfFree()) + g.wheelSpins),
                     GameConstance::WheelNumberOfFree));
}

}  // namespace

Grant OwedGrants::Owed() {
    Grant g;
    g.coins = OwedCoins(coinKey);
    g.gems = CodePlayerPrefs::GetIntIn(gemKey, 0, 0, std::numeric_limits<int>::max());
    g.wheelSpins = CodePlayerPrefs::GetIntIn(spinKey, 0, 0, GameConstance::WheelNumberOfFree);
    return g;
}

// Adds to what is already owed, so several grants can wait at once. Capping the spins keeps the
// saved count inside the range Owed accepts.
bool OwedGrants::Owe(const Grant& g) {
    if (g.IsZero()) return true;
    eng::PrefTransaction tx(eng::PrefStore::Current());
    Grant owed = Owed();
    owed.coins += g.coins;
    owed.gems = Saturate(int64_t(owed.gems) + g.gems);
    owed.wheelSpins = std::min(Saturate(int64_t(owed.wheelSpins) + g.wheelSpins),
                               GameConstance::WheelNumberOfFree);
    Store(owed);
    return tx.Commit();
}

// Paying and forgiving share one transaction; saved separately, a crash between them would pay the
// grant again at the next settling.
bool OwedGrants::Land(const Grant& g) {
    if (g.IsZero()) return true;
    eng::PrefTransaction tx(eng::PrefStore::Current());
    Pay(g);
    Forgive(g);
    return tx.Commit();
}

bool OwedGrants::Forgive(const Grant& g) {
    if (g.IsZero()) return true;
    eng::PrefTransaction tx(eng::PrefStore::Current());
    Store(Less(Owed(), g));
    return tx.Commit();
}

bool OwedGrants::PayLater(float delay, const Grant& g) {
    if (!Owe(g)) return false;
    // Inside a larger step the landing waits for that step: refused, nothing was owed.
    eng::PrefStore::Current().AfterStep([delay, g](bool landed) {
        if (landed) LandLater(delay, g);
    });
    return true;
}

void OwedGrants::LandLater(float delay, const Grant& g) {
    if (g.IsZero()) return;
    // Refused, it stays owed in the save and is tried again.
    InvokeFunc::AddInvokeFunc(delay, [g] {
        if (!Land(g)) LandLater(kLandRetrySeconds, g);
    });
}

// Must run before this run's first PayLater: Land pays its grant without checking the debt, so a
// landing still pending would pay a second time.
void OwedGrants::SettleAll() {
    const Grant owed = Owed();
    if (owed.IsZero()) return;
    // Which kinds, not how much: saved amounts stay out of the log.
    std::string kinds;
    // Coins and spins owed without gems give "coins, wheel spins".
    for (const auto& [owes, kind] :
         {std::pair{!owed.coins.IsZero(), "coins"}, std::pair{owed.gems != 0, "gems"},
          std::pair{owed.wheelSpins != 0, "wheel spins"}})
        if (owes) kinds += std::string(kinds.empty() ? "" : ", ") + kind;
    eng::EngineLog::Info("paying what the last run granted but had not landed: " + kinds);
    eng::PrefTransaction tx(eng::PrefStore::Current());
    Pay(owed);
    Store(Grant{});
}

int OwedGrants::OwedWheelPrize() {
    return CodePlayerPrefs::GetIntIn(wheelPrizeKey, NoWheelPrize, NoWheelPrize,
                                     std::numeric_limits<int>::max());
}

// Holds a single prize: a new one replaces the last, and ids below NoWheelPrize are stored as
// none.
void OwedGrants::OweWheelPrize(int itemId) {
    CodePlayerPrefs::SetInt(wheelPrizeKey, std::max(itemId, NoWheelPrize));
}

void OwedGrants::ForgiveWheelPrize() {
    if (OwedWheelPrize() != NoWheelPrize) CodePlayerPrefs::SetInt(wheelPrizeKey, NoWheelPrize);
}

BigInteger OwedGrants::OwedBossReward() {
    return OwedCoins(bossRewardKey);
}

// Accumulates: 100 owed plus 50 is saved as 150. Zero or negative amounts write nothing and count
// as success.
bool OwedGrants::OweBossReward(const BigInteger& coins) {
    if (coins.Sign() <= 0) return true;
    return CodePlayerPrefs::SetString(bossRewardKey, (OwedBossReward() + coins).ToString());
}

// Only lowers the debt and stops at 0: with 100 owed, forgiving 30 leaves 70 and forgiving 150
// leaves 0.
bool OwedGrants::ForgiveBossReward(const BigInteger& coins) {
    const BigInteger owed = OwedBossReward();
    if (coins.Sign() <= 0 || owed.IsZero()) return true;
    BigInteger left = owed - coins;
    if (left.Sign() < 0) left = 0;
    return CodePlayerPrefs::SetString(bossRewardKey, left.ToString());
}
