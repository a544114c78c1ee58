#pragma once
// Signed integer of unlimited size: coins, damage, hit points, prices and rewards. Stored and
// tabulated as plain decimal text. A value type; cheap enough to copy for the amounts the
// game handles (a few dozen digits).
#include <fmt/format.h>
#include <gmpxx.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class BigInteger {
  public:
    BigInteger() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>)
        BigInteger(T v) {  // NOLINT: implicit, amounts mix freely with plain integers
        if constexpr (std::is_signed_v<T>)
            m_v = static_cast<long>(v);
        else
            m_v = static_cast<unsigned long>(v);
    }
    // Decimal text: an optional "-" and one or more digits, nothing else. Throws
    // std::invalid_argument naming the text otherwise.
    explicit BigInteger(std::string_view decimal);
    explicit BigInteger(const mpz_class& v) : m_v(v) {}

    // The value of a decimal text, or nullopt when it is not one (saved data, tables).
    static std::optional<BigInteger> TryParse(std::string_view decimal);
    static BigInteger Pow(const BigInteger& base, unsigned long exponent);

    // Decimal text without separators ("-1234567").
    std::string ToString() const;
    // The same text into `out`, reusing its room.
    void ToString(std::string& out) const;
    // Saturates at the int32 / int64 limits.
    int32_t ToInt32() const;
    int64_t ToInt64() const;
    // Truncating; infinity beyond the float range.
    float ToFloat() const;
    double ToDouble() const;

    int Sign() const { return sgn(m_v); }
    bool IsZero() const { return Sign() == 0; }
    BigInteger Abs() const;
    const mpz_class& mpz() const { return m_v; }

    BigInteger operator-() const;
    BigInteger& operator+=(const BigInteger& o);
    BigInteger& operator-=(const BigInteger& o);
    BigInteger& operator*=(const BigInteger& o);
    // Truncates toward zero; throws std::domain_error on division by zero.
    BigInteger& operator/=(const BigInteger& o);
    // Remainder of the truncating division (sign of the dividend).
    BigInteger& operator%=(const BigInteger& o);

    // Each result is built once, straight from both operands (no copy of the left one).
    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator%(const BigInteger& a, const BigInteger& b);
    // A temporary on the left is reused in place.
    friend BigInteger operator+(BigInteger&& a, const BigInteger& b) { return std::move(a += b); }
    friend BigInteger operator-(BigInteger&& a, const BigInteger& b) { return std::move(a -= b); }
    friend BigInteger operator*(BigInteger&& a, const BigInteger& b) { return std::move(a *= b); }

    // Writes a * b / c into `out` without temporaries (c nonzero); `out` keeps its storage
    // across calls, so a kept result costs no allocation once it has grown.
    static void MulDiv(BigInteger& out, const BigInteger& a, long b, const BigInteger& c);
    // Writes a * b into `out` the same way.
    static void Mul(BigInteger& out, const BigInteger& a, long b);

    // Exchanges the values and their storage.
    friend void swap(BigInteger& a, BigInteger& b) noexcept { a.m_v.swap(b.m_v); }

    friend bool operator==(const BigInteger& a, const BigInteger& b) {
        return cmp(a.m_v, b.m_v) == 0;
    }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        return cmp(a.m_v, b.m_v) <=> 0;
    }
    // Against a plain integer without making a big number of it (that would allocate).
    template <std::integral T>
    requires(!std::same_as<T, bool>) friend bool operator==(const BigInteger& a, T b) {
        return a.CompareTo(b) == 0;
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) friend std::strong_ordering operator<=>(const BigInteger& a,
                                                                             T b) {
        return a.CompareTo(b) <=> 0;
    }

  private:
    template <std::integral T>
    int CompareTo(T b) const {
        if constexpr (std::is_signed_v<T>)
            return mpz_cmp_si(m_v.get_mpz_t(), static_cast<long>(b));
        else
            return mpz_cmp_ui(m_v.get_mpz_t(), static_cast<unsigned long>(b));
    }
    mpz_class m_v;
};

std::ostream& operator<<(std::ostream& os, const BigInteger& v);

template <>
struct fmt::formatter<BigInteger> : fmt::formatter<std::string> {
    template <class Ctx>
    auto format(const BigInteger& v, Ctx& ctx) const {
        return fmt::formatter<std::string>::format(v.ToString(), ctx);
    }
};
