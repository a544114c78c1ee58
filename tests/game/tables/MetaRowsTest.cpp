/*
 * Checks how each row class converts the text cells of its table into fields. Row parses a small
 * table and passes its first row to the class's OnLoad, so neither files nor a context are needed
 * except where localized texts come in. Cells are found by column name, and MetaText does the
 * number parsing that the last test checks alone. A cell that does not convert ends in a
 * MetaDataError naming its line and column.
 */
#include <gtest/gtest.h>

#include "game/tables/AchievementMeta.h"
#include "game/tables/DefenderMeta.h"
#include "game/tables/EnemyMeta.h"
#include "game/tables/LevelMeta.h"
#include "game/tables/MetaDataError.h"
#include "game/tables/NoviceGuideMeta.h"
#include "game/tables/ShopSortMeta.h"
#include "game/tables/SpinLevelMeta.h"
#include "support/TableFixture.h"

namespace {

using namespace std::string_literals;

// The first row of a one-table text, converted by row class T.
template <class T>
T Row(const std::string& text) {
    // The text must hold at least one data row, since front is taken unchecked. Fields that OnLoad
    // leaves alone keep their default values.
    const auto rows = FMeta::ParseCsv(text, "t");
    T meta;
    meta.OnLoad(rows.front().second);
    return meta;
}

// The error cases count columns along this header: cd is 2, power 3, skill 4 and gem 7.
const std::string kDefenderHeader = "@id,cd,power,skill,offline,price,gem,prefab\n";

TEST(MetaRows, DefenderSkillAndPictures) {
    struct Case {
        const char* skill;
        int kind;
        float chance;
    };
    // The cell reads kind|percent and the percent is stored as a fraction: "3|12.5" gives kind 3
    // and 12.5 / 100 = 0.125. Blanks around either part are allowed.
    for (const Case& c : {Case{"2|35", 2, 0.35f}, Case{"0|0", 0, 0.0f}, Case{"3|12.5", 3, 0.125f},
                          Case{" 1 | 100 ", 1, 1.0f}}) {
        SCOPED_TRACE(c.skill);
        const auto d =
            Row<DefenderMeta>(kDefenderHeader + "7,0.85,12,"s + c.skill + ",3,100,5,archer\n");
        EXPECT_EQ(d.skill, c.kind);
        EXPECT_FLOAT_EQ(d.skillValue, c.chance);
    }
    const auto d = Row<DefenderMeta>(kDefenderHeader + "7,0.85,12,0|0,3,100,5,archer\n");
    EXPECT_EQ(d.id, 7);
    EXPECT_FLOAT_EQ(d.cd, 0.85f);
    // Both picture names are made from the prefab cell by putting a prefix before it.
    EXPECT_EQ(d.head, "head_archer");
    EXPECT_EQ(d.shopIcon, "shop_archer");
    EXPECT_EQ(d.gem, 5);
}

TEST(MetaRows, BigCellsAreReadExactly) {
    // With 33 and 20 digits these are too long for 64-bit integers or exact doubles, so a detour
    // through either would change the last digits.
    const std::string power = "123456789012345678901234567890123";
    const std::string price = "98765432109876543210";
    const auto d =
        Row<DefenderMeta>(kDefenderHeader + "1,1," + power + ",0|0,0," + price + ",1,x\n");
    EXPECT_EQ(d.power.ToString(), power);
    EXPECT_EQ(d.price.ToString(), price);
    EXPECT_EQ(d.offline.ToString(), "0");
}

TEST(MetaRows, EnemySpeedIsPerSecond) {
    const auto e = Row<EnemyMeta>("@id,hp,spd,money,prefab\n1001,500,1.5,25,boss_01\n");
    // The table's spd is multiplied by 60: 1.5 * 60 = 90.
    EXPECT_FLOAT_EQ(e.speed, 90.0f);
    EXPECT_TRUE(e.isBoss());
    EXPECT_EQ(e.hp, BigInteger(500));
    EXPECT_EQ(e.prefab, "boss_01");
    EXPECT_FALSE(Row<EnemyMeta>("@id,hp,spd,money,prefab\n1000,5,1,1,x\n").isBoss());
}

TEST(MetaRows, LevelIds) {
    // The level stands before a two-digit wave: 3 and 7 give 307, and 12 and 3 give 1203, the id
    // used in the row below. The static_assert also requires getId to stay constexpr.
    static_assert(LevelMeta::getId(3, 7) == 307);
    EXPECT_EQ(LevelMeta::Instance, nullptr);
    const auto w = Row<LevelMeta>(
        "@id,level,wave,waveCount,enemyId1,enemyCount1,enemyId2,enemyCount2\n"
        "1203,12,3,5,12,9,512,1\n");
    EXPECT_EQ(w.id, LevelMeta::getId(12, 3));
    EXPECT_EQ(w.waveCount, 5);
    EXPECT_EQ(w.enemyId2, 512);
    EXPECT_EQ(w.enemyCount2, 1);
}

TEST(MetaRows, ListsKeepColumnOrder) {
    // MAX_8 is the first of these columns in the file but the last in the list: the order comes
    // from the names, with plain MAX in front. The spins below are reversed in the same way.
    const auto shop = Row<ShopSortMeta>(
        "@id,MAX_8,MAX,MAX_1,MAX_2,MAX_3,MAX_4,MAX_5,MAX_6,MAX_7\n"
        "9,m8,m0,m1,m2,m3,m4,m5,m6,m7\n");
    EXPECT_EQ(shop.MAX,
              (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"}));
    const auto spin = Row<SpinLevelMeta>("@id,spin3,spin2,spin1,spin0\n4,40,30,20,10\n");
    EXPECT_EQ(spin.spins, (std::array<int, 4>{10, 20, 30, 40}));
}

TEST(MetaRows, GuideStepKeepsIdZeroAndReadsItsArea) {
    const auto g = Row<NoviceGuideMeta>(
        "@id,Type,describe,Vector4,nextID\n3,0,NoviceGuide3,-80|-60.5|380|200,4\n");
    // The id column holds 3, but this class does not copy it, so id keeps its default of 0.
    EXPECT_EQ(g.id, 0);
    EXPECT_EQ(g.type, 0);
    EXPECT_EQ(g.describe, "NoviceGuide3");
    // The area is kept twice, as the raw text and as four floats split at the bars.
    EXPECT_EQ(g.guide, "-80|-60.5|380|200");
    EXPECT_EQ(g.guideValues, (std::array<float, 4>{-80, -60.5f, 380, 200}));
    EXPECT_EQ(g.nextID, 4);
}

class AchievementRows : public TableFixture {};

TEST_F(AchievementRows, StepsCarryKeysAndLocalizedTexts) {
    // The language has to be chosen before Row runs, because OnLoad already fills in the finished
    // sentence.
    SelectEnglish();
    const auto a =
        Row<AchievementMeta>("@id,Gain_5,Gain_20,Gain_50,Gain_100,Gain_200\n3,10,50,0,100,200\n");
    ASSERT_EQ(a.RewardData.size(), 5u);
    const AchieveData& step = a.RewardData[1];
    EXPECT_EQ(step.Id, 3);
    // The target comes from the column name Gain_20 and the reward from the cell below it, 50.
    EXPECT_EQ(step.TaskNum, 20);
    EXPECT_EQ(step.RewardNum, 50);
    // The key joins the row id 3, the target 20 and the reward 50 with nothing between the two
    // numbers, so changing a reward in the table also changes the key.
    EXPECT_EQ(step.ArchieveKey, "3AchieveMent_2050");
    EXPECT_EQ(step.Introduce, "Obtain 20 defenders of level 3");
    std::vector<int> steps;
    for (const auto& s : a.RewardData) steps.push_back(s.TaskNum);
    EXPECT_EQ(steps, (std::vector<int>{5, 20, 50, 100, 200}));
    // A reward of 0 still makes a step, so the list keeps its five entries.
    EXPECT_EQ(a.RewardData[2].RewardNum, 0);
}

TEST(MetaRows, CellsThatDoNotConvertAreFatal) {
    struct Case {
        const char* what;
        std::string text;
        int column;
        const char* says;
    };
    // Values a looser parser might let through must fail too: 99999999999 may not wrap into an
    // int, "inf" is no number here, and a big integer may not be written as 5e3.
    const std::vector<Case> cases = {
        {"skill without bar", kDefenderHeader + "1,1,5,2,0,1,1,x\n", 4, "expected kind|percent"},
        {"skill with words", kDefenderHeader + "1,1,5,a|b,0,1,1,x\n", 4, "expected kind|percent"},
        {"float cell", kDefenderHeader + "1,fast,5,0|0,0,1,1,x\n", 2, "not a decimal number"},
        {"big cell", kDefenderHeader + "1,1,5e3,0|0,0,1,1,x\n", 3, "not a decimal integer"},
        {"int cell", kDefenderHeader + "1,1,5,0|0,0,1,1.5,x\n", 7, "not an integer"},
        {"int cell overflowing", kDefenderHeader + "1,1,5,0|0,0,1,99999999999,x\n", 7,
         "not an integer"},
        {"infinite float", kDefenderHeader + "1,inf,5,0|0,0,1,1,x\n", 2, "not a decimal number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Row<DefenderMeta>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const MetaDataError& e) {
            EXPECT_EQ(e.table(), "t");
            EXPECT_EQ(e.line(), 2);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // An area needs four parts, and this one has three.
    EXPECT_THROW(Row<NoviceGuideMeta>("@id,Type,describe,Vector4,nextID\n1,1,k,1|2|3,2\n"),
                 MetaDataError);
    EXPECT_THROW(Row<EnemyMeta>("@id,hp,money,prefab\n1,5,1,x\n"), MetaDataError);  // no "spd"
}

TEST(MetaText, NumberForms) {
    EXPECT_EQ(MetaText::ParseInt(" +7 "), 7);
    EXPECT_EQ(MetaText::ParseInt("-7"), -7);
    // 2147483648 is one more than the largest int. A sign may appear only once, and blanks alone
    // count as no number.
    for (const char* bad : {"", " ", "7a", "+-7", "0x10", "1.0", "2147483648"})
        EXPECT_FALSE(MetaText::ParseInt(bad)) << bad;
    EXPECT_EQ(MetaText::ParseFloat("1.5"), 1.5f);
    // The digit before the point may be left out.
    EXPECT_EQ(MetaText::ParseFloat("-.25"), -0.25f);
    EXPECT_EQ(MetaText::ParseFloat("2"), 2.0f);
    for (const char* bad : {"", "nan", "inf", "1,5", "1.5x", "0x1p3"})
        EXPECT_FALSE(MetaText::ParseFloat(bad)) << bad;
    EXPECT_EQ(MetaText::ParseBig(" 12345678901234567890123 ")->ToString(),
              "12345678901234567890123");
    // Blanks around a big number are skipped, but one between its digits makes it invalid.
    EXPECT_FALSE(MetaText::ParseBig("12 3"));
}

}  // namespace
