/*
 * Checks big integers, their display texts and small number and version helpers by comparing each
 * result with a literal expected value. Amounts take two routes to text: a BigInteger keeps
 * thousands separators while it is below 100000, whereas plain decimal text is shortened from four
 * digits on. Both routes follow the notation chosen with SetNotation, which stays in force for
 * later calls until it is set again. Shortened forms cut digits off and never round up in these
 * tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/core/Context.h"
#include "game/core/BigInteger.h"
#include "game/core/FuncTools.h"
#include "game/core/StringTools.h"

namespace {
// GoogleTest builds a new fixture for every test, so each body runs in its own context. The
// engineering test ends with its notation still selected, while AmountTexts selects none and
// expects letters, so these tests rely on that setting not carrying over when they run in another
// order.
struct NumberText : ::testing::Test {
    eng::ScopedContext ctx;
};
}  // namespace

TEST_F(NumberText, BigIntegerArithmeticOnFortyDigitAmounts) {
    // Forty digits exceed even an unsigned 128-bit integer, whose maximum has 39. As b is
    // negative, the sum has to borrow and the difference has to carry across many digits.
    const BigInteger a("1234567890123456789012345678901234567890");
    const BigInteger b("-987654321098765432109876543210");
    EXPECT_EQ((a + b).ToString(), "1234567889135802467913580246791358024680");
    EXPECT_EQ((a - b).ToString(), "1234567891111111110111111111011111111100");
    EXPECT_EQ((b * 3).ToString(), "-2962962963296296296329629629630");
    EXPECT_EQ((-b).ToString(), "987654321098765432109876543210");
    EXPECT_EQ((a / b).ToString(), "-1249999988");  // truncated toward zero
    EXPECT_EQ((BigInteger(-7) / 2).ToString(), "-3");
    // Quotient and remainder must agree: -3 * 2 + -1 gives back -7, so the remainder takes the
    // sign of the dividend.
    EXPECT_EQ((BigInteger(-7) % 2).ToString(), "-1");
    EXPECT_THROW(a / 0, std::domain_error);
    EXPECT_EQ(BigInteger::Pow(10, 39) * 2, BigInteger("2" + std::string(39, '0')));
}

TEST_F(NumberText, BigIntegerComparesAndConverts) {
    EXPECT_TRUE(BigInteger(5) < BigInteger("6"));
    // The left side is below even INT64_MIN, so the comparison must not narrow it to the width of
    // the right side.
    EXPECT_TRUE(BigInteger("-10000000000000000000000") < INT_MIN);
    EXPECT_TRUE(BigInteger(100000) >= 100000);
    // A parsed "-0" keeps no sign, or it would differ from zero.
    EXPECT_TRUE(0 == BigInteger("-0"));
    EXPECT_NE(BigInteger(1), BigInteger(2));
    // Against plain integers of every width and sign, by value (not C++'s unsigned rules).
    EXPECT_TRUE(BigInteger(-1) < 0u);
    EXPECT_TRUE(BigInteger(UINT64_MAX) > INT64_MAX);
    EXPECT_TRUE(BigInteger(UINT64_MAX) == UINT64_MAX);
    EXPECT_TRUE(BigInteger(INT64_MIN) == INT64_MIN);
    EXPECT_TRUE(short(-3) < BigInteger(-2));
    // The magnitude of INT64_MIN is one more than INT64_MAX, so negating it as a signed 64-bit
    // value would overflow.
    EXPECT_EQ(BigInteger(INT64_MIN).ToString(), "-9223372036854775808");
    EXPECT_EQ(BigInteger(UINT64_MAX).ToString(), "18446744073709551615");
    EXPECT_EQ(BigInteger(123).ToInt32(), 123);
    EXPECT_EQ(BigInteger("99999999999999999999").ToInt32(), INT32_MAX);  // saturates
    EXPECT_EQ(BigInteger("-99999999999999999999").ToInt32(), INT32_MIN);
    // This fits in 64 bits but not in 32. Wrapping would give -1294967296, so the value is clamped
    // instead.
    EXPECT_EQ(BigInteger(3000000000LL).ToInt32(), INT32_MAX);
    EXPECT_EQ(BigInteger("-99999999999999999999").ToInt64(), INT64_MIN);
    EXPECT_FLOAT_EQ(BigInteger("1000000000000000000000").ToFloat(), 1e21f);
    EXPECT_DOUBLE_EQ(BigInteger(-250).ToDouble(), -250.0);
    EXPECT_EQ(fmt::format("{}", BigInteger(42)), "42");
}

TEST_F(NumberText, BigIntegerRejectsTextThatIsNotAnInteger) {
    // Both ways in refuse the same texts: TryParse returns no value and the constructor throws. A
    // leading minus is accepted but a leading plus is not, and surrounding spaces are not trimmed.
    for (const char* bad : {"", "-", "+5", " 5", "5 ", "1e5", "12a", "1.5", "--1", "0x10"}) {
        EXPECT_FALSE(BigInteger::TryParse(bad).has_value()) << bad;
        EXPECT_THROW(BigInteger{std::string_view(bad)}, std::invalid_argument) << bad;
    }
    EXPECT_EQ(BigInteger::TryParse("-0012")->ToString(), "-12");
}

TEST_F(NumberText, AmountTexts) {
    struct Case {
        BigInteger num;
        const char* text;
    };
    // 999999 stays 999K because the rest is cut off, where rounding would reach 1.00M. Likewise
    // 1005000 shows 1.00M.
    const Case cases[] = {
        {0, "0"},
        {1000, "1,000"},
        {99999, "99,999"},
        {100000, "100K"},
        {100500, "100K"},
        {999999, "999K"},
        {1000000, "1.00M"},
        {1005000, "1.00M"},
        {1234567, "1.23M"},
        {-5000, "-5,000"},
        {BigInteger("-1234567"), "-1,234,567"},  // below 100000
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringTools::BigintToFormatString(c.num), c.text) << c.num;
}

TEST_F(NumberText, SuffixFormOfDecimalText) {
    // Three digits are kept, and the digit count places the point: 12345 has five digits, so two
    // stand before it and one after. With 70 digits the exponent is 69, which is the 23rd group of
    // three.
    const std::map<std::string, std::string> cases = {
        {"7", "7"},
        {"999", "999"},
        {"1000", "1.00K"},
        {"12345", "12.3K"},
        {"123456", "123K"},
        {"1234567", "1.23M"},
        {"9876543210", "9.87B"},
        {"1" + std::string(69, '0'), "1.00Af"},  // 70 digits: the last suffix
        {"123" + std::string(69, '0'), "123Af"},
        {"1234" + std::string(69, '0'), "1.23e72"},  // past the list
    };
    for (auto& [in, out] : cases) EXPECT_EQ(StringTools::BigintToFormatString(in), out) << in;
}

TEST_F(NumberText, ScientificNotationReplacesEverySuffix) {
    StringTools::SetNotation(StringTools::Notation::Scientific);
    // The exponent is the digit count less one, with the sign left out: -987654321 has nine digits
    // and gives e8.
    const std::map<std::string, std::string> cases = {
        {"999", "999"},  // short texts stay as they are
        {"1000", "1.00e3"},
        {"12345", "1.23e4"},
        {"-987654321", "-9.87e8"},
        {"226" + std::string(33, '0'), "2.26e35"},  // "226U" in letters
        {"1234" + std::string(69, '0'), "1.23e72"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(StringTools::BigintToFormatString(in), out) << in;
    // Amounts below the suffix range keep their separators in either notation.
    EXPECT_EQ(StringTools::BigintToFormatString(BigInteger(99999)), "99,999");
    EXPECT_EQ(StringTools::BigintToFormatString(BigInteger(123456)), "1.23e5");
    StringTools::SetNotation(StringTools::Notation::Letters);
    EXPECT_EQ(StringTools::BigintToFormatString(BigInteger(123456)), "123K");
}

TEST_F(NumberText, EngineeringNotationKeepsTheLetterGroups) {
    StringTools::SetNotation(StringTools::Notation::Engineering);
    // The exponent is rounded down to a multiple of three and one to three digits lead. The last
    // case has 74 digits, so exponent 73 becomes 72 and two digits stand before the point.
    const std::map<std::string, std::string> cases = {
        {"999", "999"},
        {"1000", "1.00e3"},
        {"12345", "12.3e3"},
        {"123456", "123e3"},
        {"-987654321", "-987e6"},
        {"226" + std::string(33, '0'), "226e33"},    // "226U" in letters
        {"1234" + std::string(69, '0'), "1.23e72"},  // past the letters, still in steps of 3
        {"12345" + std::string(69, '0'), "12.3e72"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(StringTools::BigintToFormatString(in), out) << in;
    EXPECT_EQ(StringTools::BigintToFormatString(BigInteger(99999)), "99,999");
}

TEST_F(NumberText, FullFormAndLegendIgnoreTheNotation) {
    for (auto n : {StringTools::Notation::Letters, StringTools::Notation::Engineering}) {
        StringTools::SetNotation(n);
        EXPECT_EQ(StringTools::BigintToScientificString(BigInteger("226" + std::string(33, '0'))),
                  "2.26e35");
        // Here size is judged without the sign, unlike in BigintToFormatString, which writes this
        // same amount as -1,234,567.
        EXPECT_EQ(StringTools::BigintToScientificString(BigInteger(-1234567)), "-1.23e6");
        EXPECT_EQ(StringTools::BigintToScientificString(BigInteger(99999)), "99,999");
    }
    const std::string legend = StringTools::LetterLegend();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(legend.rfind("K < M < B < t < q < Q < S", 0), 0u) << legend;
    EXPECT_NE(legend.find("v < c < AM < PM < Af"), std::string::npos) << legend;
}

TEST_F(NumberText, ThousandsSeparators) {
    // Only digits before the point are grouped, and the sign is not counted as a digit; otherwise
    // -123 would become "-,123".
    const std::map<std::string, std::string> cases = {
        {"100", "100"},        {"1000", "1,000"},      {"1234567", "1,234,567"},
        {"1234.5", "1,234.5"}, {"123.456", "123.456"}, {"-123", "-123"},
        {"-1234", "-1,234"},   {"999999", "999,999"},  {"12345.678", "12,345.678"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(StringTools::formatNumber(in), out) << in;
    EXPECT_EQ(StringTools::formatNumber(1000), "1,000");
    EXPECT_EQ(StringTools::formatNumber(INT_MIN), "-2,147,483,648");
}

TEST_F(NumberText, VectorsAndLocalizedFormats) {
    EXPECT_EQ(StringTools::Vec2ToString({1.5f, 2}, 4), "{1.5000,2.0000}");
    EXPECT_EQ(StringTools::Vec3ToString({-1, 0.25f, 3}, 2), "{-1.00,0.25,3.00}");
    EXPECT_EQ(StringTools::Format("Level {0}-{1}", {"3", "7"}), "Level 3-7");
    EXPECT_EQ(StringTools::Format("{1}{0}{1}", {"a", "b"}), "bab");
    // Doubled braces become single ones. With one argument, {2} has nothing to insert and stays as
    // written, as do {x} and the unclosed brace.
    EXPECT_EQ(StringTools::Format("{{0}} {2} {x} {", {"a"}), "{0} {2} {x} {");
}

TEST_F(NumberText, VersionCompare) {
    struct Case {
        const char *a, *b;
        int result;
    };
    // Parts compare as numbers, so 10 beats 9. A missing, empty or non-numeric part counts as 0.
    const Case cases[] = {
        {"1.10", "1.9", 1},    {"1.2", "1.2.0", 0}, {"1.2.0", "1.2", 0},    {"2", "10", -1},
        {"1.x.3", "1.0.3", 0}, {"", "0", 0},        {"0.1.0", "0.1.1", -1}, {"1..2", "1.0.2", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FuncTools::DotNumCompare(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST_F(NumberText, SpriteAnglesAndFreeIds) {
    // Angles are measured from straight up and grow counterclockwise, so left is 90 and right is
    // -90. The zero vector has no direction and gets a fixed -90.
    EXPECT_EQ(FuncTools::Vector2ToAngle(0, 0), -90.f);
    EXPECT_EQ(FuncTools::Vector2ToAngle(0, -3), 180.f);
    EXPECT_EQ(FuncTools::Vector2ToAngle(0, 2), 0.f);
    EXPECT_NEAR(FuncTools::Vector2ToAngle(1, 0), -90.f, 1e-4);
    EXPECT_NEAR(FuncTools::Vector2ToAngle(-1, 0), 90.f, 1e-4);
    EXPECT_NEAR(FuncTools::Vector2ToAngle(-1, -1), 135.f, 1e-4);
    EXPECT_NEAR(FuncTools::GetNormalAngles(540), 180.f, 1e-4);
    EXPECT_NEAR(FuncTools::GetNormalAngles(-190), 170.f, 1e-4);
    // The range leaves out -180 and includes 180, so each direction has one value.
    EXPECT_NEAR(FuncTools::GetNormalAngles(-180), 180.f, 1e-4);
    std::map<int, int> a{{0, 0}, {1, 0}, {3, 0}}, b{{2, 0}};
    // The result is the smallest id from 0 up that is a key in none of the maps: 2 is free in a,
    // but b takes it and a holds 3, which leaves 4.
    EXPECT_EQ(FuncTools::GetIntDictionaryEmptyId(a), 2);
    EXPECT_EQ(FuncTools::GetIntDictionaryEmptyId(a, b), 4);
    EXPECT_EQ(FuncTools::GetIntDictionaryEmptyId(std::map<int, int>{}), 0);
}
