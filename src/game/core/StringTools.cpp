/*
 * Writes amounts by cutting and grouping their decimal digits, so nothing is rounded. Small
 * amounts go through formatNumber for separators; larger ones go through AppendCompact, which
 * writes the suffix or exponent form. The chosen notation sits in the current context, where
 * SetNotation stores it, the compact form reads it and NotationWatch compares it with what it last
 * saw. The rest fills localized patterns and prints vectors.
 */
#include "game/core/StringTools.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/Context.h"

namespace {
constexpr int kSeparatedBelow = 100000;
}

namespace {
struct NotationState {
    StringTools::Notation notation = StringTools::Notation::Letters;
};
}  // namespace

void StringTools::SetNotation(Notation n) {
    eng::Context::Current().Get<NotationState>().notation = n;
}

StringTools::Notation StringTools::notation() {
    return eng::Context::Current().Get<NotationState>().notation;
}

// m_seen starts at -1, which no notation has, so the first call returns true.
bool NotationWatch::Changed() {
    const int now = int(StringTools::notation());
    if (now == m_seen) return false;
    m_seen = now;
    return true;
}

std::string StringTools::BigintToFormatString(const BigInteger& num) {
    // The labels of the title bar and the buttons follow every coin change; their digits go
    // through a kept buffer so a number of any length needs no allocation once warm.
    thread_local std::string digits;
    num.ToString(digits);
    if (num < kSeparatedBelow) return formatNumber(digits);
    return BigintToFormatString(std::string_view(digits));
}

namespace {
// The suffix form of an unsigned decimal text of at least four digits.
void AppendCompact(std::string& out, std::string_view num, StringTools::Notation notation) {
    const size_t n = num.size();
    // For 12345, n is 5, unit is 1 and lead is 2, giving 12.3K. The minus one keeps a full group
    // together: 123456 has unit 1 and lead 3, giving 123K.
    const size_t unit = (n - 1) / 3;
    const size_t lead = n - 3 * unit;  // digits before the first thousands group: 1, 2 or 3
    // The 24 suffixes reach 72 digits; a 73-digit number has unit 24 and must take this branch in
    // letters, or the table lookup below would run past its end.
    if (notation == StringTools::Notation::Scientific ||
        (notation == StringTools::Notation::Letters &&
         unit >= StringTools::bigintFormatUnit.size())) {
        out += num.substr(0, 1);
        out += '.';
        out += num.substr(1, 2);
        out += fmt::format("e{}", n - 1);
        return;
    }
    out += num.substr(0, lead);
    if (lead < 3) {
        out += '.';
        out += num.substr(lead, 3 - lead);
    }
    if (notation == StringTools::Notation::Engineering)
        out += fmt::format("e{}", 3 * unit);
    else
        out += StringTools::bigintFormatUnit[unit];
}
}  // namespace

std::string StringTools::BigintToScientificString(const BigInteger& num) {
    std::string digits = num.ToString();
    // Both bounds are needed because a large negative amount is also below the limit; -99999 reads
    // -99,999.
    if (num < kSeparatedBelow && -num < kSeparatedBelow) return formatNumber(digits);
    std::string_view v(digits);
    std::string out;
    if (v.front() == '-') {
        out = "-";
        v.remove_prefix(1);
    }
    AppendCompact(out, v, Notation::Scientific);
    return out;
}

std::string StringTools::LetterLegend() {
    std::string out;
    for (size_t i = 1; i < bigintFormatUnit.size(); ++i) {
        if (i > 1) out += " < ";
        out += bigintFormatUnit[i];
    }
    return out;
}

std::string StringTools::BigintToFormatString(std::string_view num) {
    std::string sign;
    if (!num.empty() && num.front() == '-') {
        sign = "-";
        num.remove_prefix(1);
    }
    // AppendCompact needs at least four digits without a sign, so -999 returns here unchanged.
    if (num.size() < 4) return sign + std::string(num);
    std::string out = sign;
    AppendCompact(out, num, notation());
    return out;
}

std::string StringTools::formatNumber(std::string_view str) {
    if (str.size() <= 3) return std::string(str);
    std::string sign;
    // The sign comes off before the digits are counted, or -100 would read -,100.
    if (str.front() == '-' || str.front() == '+') {
        sign = str.front();
        str.remove_prefix(1);
    }
    const size_t point = str.find('.');
    const std::string_view whole = str.substr(0, point);
    std::string out = sign;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    if (point != std::string_view::npos) out += str.substr(point);
    return out;
}

std::string StringTools::formatNumber(int num) {
    return formatNumber(std::to_string(num));
}

std::string StringTools::Vec2ToString(eng::Vec2 vec, int dep) {
    // Doubled braces print as one, and each inner {} takes dep as the precision, so (1, 2) with
    // dep 1 gives {1.0,2.0}.
    return fmt::format("{{{:.{}f},{:.{}f}}}", vec.x, dep, vec.y, dep);
}

std::string StringTools::Vec3ToString(eng::Vec3 vec, int dep) {
    return fmt::format("{{{:.{}f},{:.{}f},{:.{}f}}}", vec.x, dep, vec.y, dep, vec.z, dep);
}

std::string StringTools::Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so {{0}} gives {0} and not an argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                size_t index = 0;
                auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The whole text between the braces must be a number within args; {0:x}, or {9}
                // with two arguments, falls through and is copied character by character.
                if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size() &&
                    index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}
