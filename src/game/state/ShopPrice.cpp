#include "game/state/ShopPrice.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Context.h"
#include "game/state/GameData.h"
#include "game/tables/MetaManager.h"

namespace {

// Purchases up to which the factor fits a signed 64-bit integer.
int MaxInt64Purchases(int id) {
    return id == 1 ? 509 : 213;
}

// b^n × 10000 rounded halves to even, exactly: b is a float, so b = m / 2^23 with m whole.
BigInteger ExactFactor(double base, int n) {
    const auto m = static_cast<unsigned long>(std::ldexp(base, 23));
    mpz_class num;
    mpz_ui_pow_ui(num.get_mpz_t(), m, static_cast<unsigned long>(n));
    num *= 10000;
    mpz_class q, r;
    const mp_bitcnt_t shift = mp_bitcnt_t(23) * mp_bitcnt_t(n);
    mpz_fdiv_q_2exp(q.get_mpz_t(), num.get_mpz_t(), shift);
    mpz_fdiv_r_2exp(r.get_mpz_t(), num.get_mpz_t(), shift);
    mpz_class half;
    mpz_setbit(half.get_mpz_t(), shift - 1);
    const int c = cmp(r, half);
    if (c > 0 || (c == 0 && mpz_odd_p(q.get_mpz_t()))) q += 1;
    return BigInteger(q);
}

BigInteger BuyPrice(int id, const BigInteger& price, int n, double base) {
    BigInteger factor;
    if (n <= MaxInt64Purchases(id))
        factor = BigInteger(static_cast<int64_t>(std::nearbyint(std::pow(base, n) * 10000.0)));
    else
        factor = ExactFactor(base, n);
    return price * factor / 10000;
}

// The last price worked out and what it came from: the buy button asks again on every
// coin change, mostly for the same defender and count.
struct PriceMemo {
    int id = -1, n = -1;
    double base = 0;
    BigInteger price, result;
};

PriceMemo& Memo() {
    return eng::Context::Current().Get<PriceMemo>();
}

}  // namespace

const BigInteger& ShopPrice::GetDefenderBuyPrice(int id) {
    const BigInteger& price = MetaManager::defenderMetas().at(id).price;
    const int n = GameData::getBuyDefenderNum(id);
    const double base = GameData::DefenderPriceBase(id);
    auto& memo = Memo();
    if (memo.id == id && memo.n == n && memo.base == base && memo.price == price)
        return memo.result;
    memo.id = id;
    memo.n = n;
    memo.base = base;
    memo.price = price;
    memo.result = BuyPrice(id, price, n, base);
    return memo.result;
}
