/*
 * Wraps GMP integers as a value type with checked text input, saturating narrowing and exceptions
 * for division by zero. Text passes a strict digit check before GMP sees it, and divisors are
 * tested before any GMP division. The arithmetic calls the C functions directly, writing into the
 * result or the left operand, which avoids intermediate values.
 */
#include "game/core/BigInteger.h"

#include <climits>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {
// Accepts "-0" and leading zeros such as "007"; rejects "", "-", "+5" and any text with spaces.
bool IsDecimal(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
// GMP does not report a zero divisor with a C++ exception, so this check has to come before each
// division.
void CheckDivisor(const BigInteger& o) {
    if (o.IsZero()) throw std::domain_error("BigInteger: division by zero");
}
}  // namespace

BigInteger::BigInteger(std::string_view decimal) {
    // GMP itself skips white space inside a number, so its own parser would let through texts that
    // this check refuses.
    if (!IsDecimal(decimal))
        throw std::invalid_argument("not a decimal integer: '" + std::string(decimal) + "'");
    // GMP rejects a leading "-" followed by nothing but accepts "-0"; both are checked above.
    m_v.set_str(std::string(decimal), 10);
}

std::optional<BigInteger> BigInteger::TryParse(std::string_view decimal) {
    if (!IsDecimal(decimal)) return std::nullopt;
    return BigInteger(decimal);
}

// An exponent of 0 gives 1, even for base 0.
BigInteger BigInteger::Pow(const BigInteger& base, unsigned long exponent) {
    BigInteger r;
    mpz_pow_ui(r.m_v.get_mpz_t(), base.m_v.get_mpz_t(), exponent);
    return r;
}

std::string BigInteger::ToString() const {
    std::string s;
    ToString(s);
    return s;
}

void BigInteger::ToString(std::string& out) const {
    // Written straight into the string: GMP's own buffer would be one more allocation, and a
    // short number then needs none (the string's inline room).
    out.resize(mpz_sizeinbase(m_v.get_mpz_t(), 10) + 1);  // + the sign
    // The size estimate leaves out the sign and is exact or one too large. For -1234 it is 4 or 5,
    // so the string gets 5 or 6 characters; GMP writes five and a closing zero, which at the exact
    // size lands on the string's own terminator. The last resize trims any spare character.
    mpz_get_str(out.data(), 10, m_v.get_mpz_t());
    out.resize(std::char_traits<char>::length(out.data()));
}

int32_t BigInteger::ToInt32() const {
    if (m_v.fits_sint_p()) {
        long v = m_v.get_si();
        if (v > INT32_MAX) return INT32_MAX;
        if (v < INT32_MIN) return INT32_MIN;
        return int32_t(v);
    }
    // Reached only when the value does not fit an int, so it cannot be zero and the sign alone
    // picks the limit: 5000000000 gives 2147483647.
    return Sign() > 0 ? INT32_MAX : INT32_MIN;
}

int64_t BigInteger::ToInt64() const {
    static_assert(sizeof(long) == 8, "mpz_get_si holds an int64 on this platform");
    if (m_v.fits_slong_p()) return m_v.get_si();
    return Sign() > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

double BigInteger::ToDouble() const {
    return m_v.get_d();
}

float BigInteger::ToFloat() const {
    return static_cast<float>(ToDouble());
}

BigInteger BigInteger::Abs() const {
    BigInteger r;
    mpz_abs(r.m_v.get_mpz_t(), m_v.get_mpz_t());
    return r;
}

BigInteger BigInteger::operator-() const {
    BigInteger r;
    mpz_neg(r.m_v.get_mpz_t(), m_v.get_mpz_t());
    return r;
}

BigInteger& BigInteger::operator+=(const BigInteger& o) {
    // GMP allows the result to be one of the operands, so adding a number to itself works too.
    mpz_add(m_v.get_mpz_t(), m_v.get_mpz_t(), o.m_v.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& o) {
    mpz_sub(m_v.get_mpz_t(), m_v.get_mpz_t(), o.m_v.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& o) {
    mpz_mul(m_v.get_mpz_t(), m_v.get_mpz_t(), o.m_v.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator/=(const BigInteger& o) {
    // Checked first, so a throw leaves the left value unchanged.
    CheckDivisor(o);
    // Rounds toward zero: -7 / 2 gives -3, not -4.
    mpz_tdiv_q(m_v.get_mpz_t(), m_v.get_mpz_t(), o.m_v.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& o) {
    CheckDivisor(o);
    // Matches the quotient above: -7 % 2 gives -1, since -3 * 2 - 1 is -7.
    mpz_tdiv_r(m_v.get_mpz_t(), m_v.get_mpz_t(), o.m_v.get_mpz_t());
    return *this;
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    mpz_add(r.m_v.get_mpz_t(), a.m_v.get_mpz_t(), b.m_v.get_mpz_t());
    return r;
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    mpz_sub(r.m_v.get_mpz_t(), a.m_v.get_mpz_t(), b.m_v.get_mpz_t());
    return r;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    mpz_mul(r.m_v.get_mpz_t(), a.m_v.get_mpz_t(), b.m_v.get_mpz_t());
    return r;
}

BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    CheckDivisor(b);
    BigInteger r;
    mpz_tdiv_q(r.m_v.get_mpz_t(), a.m_v.get_mpz_t(), b.m_v.get_mpz_t());
    return r;
}

BigInteger operator%(const BigInteger& a, const BigInteger& b) {
    CheckDivisor(b);
    BigInteger r;
    mpz_tdiv_r(r.m_v.get_mpz_t(), a.m_v.get_mpz_t(), b.m_v.get_mpz_t());
    return r;
}

// Multiplying first keeps the precision: 7 * 3 / 2 gives 21 / 2 = 10, while dividing first would
// give 3 * 3 = 9. `out` may be the same object as `a`, but not `c`: the product is written to it
// before `c` is read for the division.
void BigInteger::MulDiv(BigInteger& out, const BigInteger& a, long b, const BigInteger& c) {
    CheckDivisor(c);
    mpz_mul_si(out.m_v.get_mpz_t(), a.m_v.get_mpz_t(), b);
    mpz_tdiv_q(out.m_v.get_mpz_t(), out.m_v.get_mpz_t(), c.m_v.get_mpz_t());
}

void BigInteger::Mul(BigInteger& out, const BigInteger& a, long b) {
    mpz_mul_si(out.m_v.get_mpz_t(), a.m_v.get_mpz_t(), b);
}

std::ostream& operator<<(std::ostream& os, const BigInteger& v) {
    return os << v.ToString();
}
