#pragma once
// Number texts shown to the player: thousands separators, the compact suffix form of large
// amounts ("12.3K", "1.00M", or "1.23e45" / "12.3e45" when the player chose scientific or
// engineering notation) and vectors for the log. The notation belongs to the run.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/BigInteger.h"

class StringTools;

// Remembers the notation an amount was drawn in, so a label kept on screen can redraw when
// the player picks another one.
class NotationWatch {
  public:
    // True once after the notation differs from the one last seen (and on first use).
    bool Changed();

  private:
    int m_seen = -1;
};

class StringTools {
  public:
    // How large amounts read: letter suffixes ("226U", the default), powers of ten
    // ("2.26e35") or powers of ten in steps of three ("226e33", the letters' own groups).
    enum class Notation { Letters = 0, Scientific = 1, Engineering = 2 };
    static constexpr int kNotationCount = 3;
    static void SetNotation(Notation n);
    static Notation notation();

    // Entry i stands for a factor of 1000^i.
    static constexpr std::array<std::string_view, 24> bigintFormatUnit = {
        "",  "K", "M",  "B",  "t",  "q",  "Q", "S", "O", "n",  "d",  "U",
        "D", "T", "Qt", "Qd", "Sd", "St", "N", "v", "c", "AM", "PM", "Af"};

    // Below 100000 the separated decimal text ("99,999"), above the suffix form ("100K").
    static std::string BigintToFormatString(const BigInteger& num);
    // The suffix form of a decimal text: three leading digits, cut (never rounded), with the
    // suffix of its thousands group. Texts shorter than four characters come back as they
    // are; past the last suffix, and for every text in scientific notation, the form is
    // "1.23e75".
    static std::string BigintToFormatString(std::string_view num);
    // The same amount in scientific form whatever the notation: what a long press or hover
    // shows to compare two amounts ("2.26e35"; short amounts keep their separators).
    static std::string BigintToScientificString(const BigInteger& num);
    // The suffix letters from smallest to largest ("K < M < B < ..."), for the settings.
    static std::string LetterLegend();
    // "," between groups of three digits, counted leftwards from the decimal point (or the
    // end); a leading "-" is kept outside the groups.
    static std::string formatNumber(std::string_view str);
    static std::string formatNumber(int num);
    // Fills "{0}", "{1}", ... of a localized format with the given texts; "{{" and "}}" are
    // braces; a placeholder without an argument is kept as it is.
    static std::string Format(std::string_view pattern, const std::vector<std::string>& args);
    // "{x,y}" with exactly `dep` decimals per component.
    static std::string Vec2ToString(eng::Vec2 vec, int dep);
    static std::string Vec3ToString(eng::Vec3 vec, int dep);
};
