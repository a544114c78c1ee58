#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Settings.h"
#include "game/tables/TableScramble.h"

namespace {

const TableScramble::Key kKey = TableScramble::KeyFromText("Rmp4Tb1e");

TEST(TableScramble, XorsEachUtf16UnitWithTheKeyByteOfItsPosition) {
    // 'A' ^ 'R', 'B' ^ 'm', ... and the count runs on across line breaks.
    const std::string plain = "AB\nC";
    const std::string scrambled = TableScramble::simplecode(plain, kKey);
    ASSERT_EQ(scrambled.size(), 4u);
    EXPECT_EQ(scrambled[0], char('A' ^ 'R'));
    EXPECT_EQ(scrambled[1], char('B' ^ 'm'));
    EXPECT_EQ(scrambled[2], char('\n' ^ 'p'));
    EXPECT_EQ(scrambled[3], char('C' ^ '4'));
    // Unit 8 wraps to key byte 0.
    EXPECT_EQ(TableScramble::simplecode("012345678", kKey)[8], char('8' ^ 'R'));
}

TEST(TableScramble, IsItsOwnInverseForAnyText) {
    const std::vector<std::string> texts = {"",
                                            "@id,name\r\n1,Fire##Ice\n",
                                            "名字,守卫\n",
                                            "caf\xc3\xa9",
                                            "emoji \xf0\x9f\x98\x80 pair",
                                            std::string("nul\0inside", 10)};
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        const std::string once = TableScramble::simplecode(t, kKey);
        EXPECT_EQ(TableScramble::simplecode(once, kKey), t);
    }
}

TEST(TableScramble, ChangesOnlyTheLowByteOfWideUnits) {
    // U+5B88 is one unit: its high byte stays, so it stays a three-byte character.
    const std::string scrambled = TableScramble::simplecode("\xe5\xae\x88", kKey);
    ASSERT_EQ(scrambled.size(), 3u);
    EXPECT_EQ(scrambled, "\xe5\xaf\x9a");  // U+5B88 ^ 'R' = U+5BDA
    // A character outside the basic plane is two units and takes two key bytes.
    const std::string pair = TableScramble::simplecode(
        "\xf0\x9f\x98\x80"
        "A",
        kKey);
    EXPECT_EQ(pair.back(), char('A' ^ 'p'));
}

TEST(TableScramble, RejectsTextThatIsNotUtf8) {
    for (const std::string& bad : {std::string("ok\xff"), std::string("\xc3"),
                                   std::string("\xed\xa0\x80"), std::string("\xc0\xaf")}) {
        EXPECT_THROW(TableScramble::simplecode(bad, kKey), std::invalid_argument);
    }
}

TEST(TableScramble, KeyComesFromTheSettings) {
    eng::ScopedContext context;
    eng::Settings::SetAll({{"tables.key", "12345678"}});
    EXPECT_EQ(TableScramble::key(), TableScramble::KeyFromText("12345678"));
    eng::Settings::SetAll({{"tables.key", "short"}});
    EXPECT_THROW(TableScramble::key(), eng::SettingsError);
    eng::Settings::SetAll({});
    EXPECT_THROW(TableScramble::key(), eng::SettingsError);
}

TEST(TableScramble, ShippedSettingsCarryTheKeyTheBuildScrambledWith) {
    eng::ScopedContext context;  // nothing loaded: the key loads the shipped settings
    ASSERT_NO_THROW(TableScramble::key());
    EXPECT_EQ(TableScramble::key(), kKey);
    // The scrambled table the build made reads back as its source with that key.
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in) << path;
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string source = read(std::string(RAMPARTS_SOURCE_ASSETS) + "/tables/level.csv");
    const std::string built = read(std::string(RAMPARTS_BUILD_ASSETS) + "/Metas/level.txt");
    ASSERT_FALSE(source.empty());
    EXPECT_NE(built, source);
    EXPECT_EQ(TableScramble::simplecode(built, TableScramble::key()), source);
}

}  // namespace
