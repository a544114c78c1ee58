/*
 * Checks the coin price of a defender after a number of purchases, which the code computes in two
 * places: ShopWindow's price grows without limit, while GameData's stops growing once its factor
 * reaches the 32-bit top. Both take the table price times a whole-number factor scaled by 10000
 * and divide by 10000. The tests store a purchase count first and read the price afterwards,
 * because the price follows that stored count. The purchase tests then track coins, counts, grid
 * cells and tips together.
 */
#include "BattleFixture.h"
#include "game/core/TimeUtil.h"
#include "game/progression/ShopWindow.h"
#include "game/state/CodePlayerPrefs.h"

using namespace battletest;

namespace {

struct PriceTest : BattleFixture {};

TEST_F(PriceTest, CoinPriceExamples) {
    // Test tables: id 1 costs 100, id 2 costs 1000.
    struct Case {
        int id, bought;
        const char* price;
    };
    // Each purchase multiplies the price by about 1.07 for id 1 and 1.175 for id 2. For {1, 2}
    // that is 100 x 1.07^2 = 114.49, and the division cuts it to 114.
    for (const Case& c :
         {Case{1, 0, "100"}, Case{2, 0, "1000"}, Case{2, 1, "1175"}, Case{1, 2, "114"},
          // 1.0700000524520874^10 x 10000 = 19671.51... -> 19672
          Case{1, 10, "196"}}) {
        SCOPED_TRACE(c.id * 1000 + c.bought);
        GameData::setBuyDefenderNum(c.id, c.bought);
        EXPECT_EQ(ShopWindow::GetDefenderBuyPrice(c.id).ToString(), c.price);
    }
}

TEST_F(PriceTest, WidenedSinglePrecisionBasesMatter) {
    // After 60 purchases the exact decimal 1.175 gives another price than the float's value.
    // 1.1749999523^60 x 10000 = 159320235 (the exact 1.175 gives 159320623, price 15932062).
    GameData::setBuyDefenderNum(2, 60);
    // 1000 x 159320235 / 10000 = 15932023.5, cut to 15932023.
    EXPECT_EQ(ShopWindow::GetDefenderBuyPrice(2).ToString(), "15932023");
}

TEST_F(PriceTest, FactorBeyondSixtyFourBitsStaysExactAndGrows) {
    // 1.175^n x 10000 passes 2^63 between 213 and 214 purchases, so an overflow in a signed 64-bit
    // factor would show up as a wrong ratio between these two prices.
    GameData::setBuyDefenderNum(2, 213);
    const BigInteger at213 = ShopWindow::GetDefenderBuyPrice(2);
    GameData::setBuyDefenderNum(2, 214);
    const BigInteger at214 = ShopWindow::GetDefenderBuyPrice(2);
    GameData::setBuyDefenderNum(2, 400);
    const BigInteger at400 = ShopWindow::GetDefenderBuyPrice(2);
    EXPECT_NEAR(at214.ToDouble() / at213.ToDouble(), double(1.175f), 1e-9);
    EXPECT_GT(at400, at214);
    // 1000 x 1.175^400 is about 10^31, a number of 32 digits.
    EXPECT_GT(at400.ToString().size(), 30u);
}

TEST_F(PriceTest, RewardValueSaturatesItsThirtyTwoBitFactor) {
    const BigInteger saturated = BigInteger(1000) * BigInteger(2147483647) / 10000;
    GameData::setBuyDefenderNum(2, 1);
    EXPECT_EQ(GameData::GetDefenderBuyPrice(2).ToString(), "1175");
    // 1.175^n x 10000 reaches 2147483647 at n of about 76.1, so 76 is the last count below the cap
    // and 77 the first one on it. For id 1, with 1.07, the crossing is at about 181.5.
    GameData::setBuyDefenderNum(2, 76);
    EXPECT_LT(GameData::GetDefenderBuyPrice(2), saturated);
    GameData::setBuyDefenderNum(2, 77);
    EXPECT_EQ(GameData::GetDefenderBuyPrice(2), saturated);
    EXPECT_GT(ShopWindow::GetDefenderBuyPrice(2), saturated);
    GameData::setBuyDefenderNum(1, 181);
    EXPECT_LT(GameData::GetDefenderBuyPrice(1), BigInteger(100) * BigInteger(2147483647) / 10000);
    GameData::setBuyDefenderNum(1, 182);
    EXPECT_EQ(GameData::GetDefenderBuyPrice(1), BigInteger(100) * BigInteger(2147483647) / 10000);
}

TEST_F(PriceTest, RecommendedDefender) {
    // Shipped shopSort: row 4 offers the best level for a video, row 3 has no video cell.
    GameData::setMaxDefenderId(4);
    GameData::setShopAdsTime(0);  // cools down until now: ready
    EXPECT_EQ(GameData::T(GetDefenderType::Shop), 4);
    EXPECT_EQ(GameData::T(GetDefenderType::Offline), 4);
    // A running cooldown takes the video offer away from the shop only; the offline choice ignores
    // it.
    GameData::setShopAdsTime(GameConstance::adsTime);
    EXPECT_EQ(GameData::T(GetDefenderType::Shop), 0);
    EXPECT_EQ(GameData::T(GetDefenderType::Offline), 4);
    GameData::setMaxDefenderId(3);
    EXPECT_EQ(GameData::T(GetDefenderType::Offline), -1);
}

TEST_F(PriceTest, CoinPurchase) {
    Board({0, 0, 0, 0, 0});
    GameData::setCoin(1100);
    ShopWindow::CallBuyDefender(2, false);
    EXPECT_EQ(GameData::getCoin(), BigInteger(100));
    EXPECT_EQ(GameData::getBuyDefenderNum(2), 1);
    EXPECT_EQ(Grid()[0], 2);
    ShopWindow::CallBuyDefender(2, false);  // 1175 now
    EXPECT_EQ(tips, std::vector<std::string>{"NoCoin"});
    EXPECT_EQ(GameData::getCoin(), BigInteger(100));
    EXPECT_EQ(Grid()[1], 0);

    // Exactly 100 coins are left and id 1 costs 100, so a balance equal to the price is enough.
    ShopWindow::CallBuyDefender(1, true);
    EXPECT_EQ(GameData::getCoin(), BigInteger(0));
    EXPECT_EQ(Grid()[1], 1);
    // Cells 0 and 1 hold the two bought units, so this fills the board. The refused purchase must
    // then leave the coins untouched.
    for (int i = 2; i < 5; ++i) GameData::setGridDefenderId(i, 7);
    GameData::setCoin(1000000);
    ShopWindow::CallBuyDefender(1, false);
    EXPECT_EQ(tips.back(), "GridNoEmpty");
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000000));
    EXPECT_TRUE(mgr->defenderList3.empty());
}

}  // namespace

namespace {

TEST_F(PriceTest, HandEditedPurchaseCountsGiveSanePricesAndBuyingCosts) {
    // A count at the 32-bit top reads as the cap: the exact price is computed (hundreds of
    // digits) and no purchase is possible; a negative count reads as none, not as free.
    CodePlayerPrefs::SetInt("SAVEKEY_buyDefenderNum2", 2147483647);
    // The raw keys are written past the setters, so only the Init that follows can correct the
    // values.
    CodePlayerPrefs::SetInt("SAVEKEY_buyDefenderNum1", -5);
    GameData::Init();
    const BigInteger top = ShopWindow::GetDefenderBuyPrice(2);
    EXPECT_GT(top.ToString().size(), 600u);
    EXPECT_EQ(ShopWindow::GetDefenderBuyPrice(1).ToString(), "100");
    Board({0, 0, 0, 0, 0});
    GameData::setCoin(150);
    ShopWindow::CallBuyDefender(1, true);
    EXPECT_EQ(GameData::getCoin(), BigInteger(50));
    // The count goes from 0 to 1, not from -5 to -4.
    EXPECT_EQ(GameData::getBuyDefenderNum(1), 1);
    GameData::setCoin(BigInteger::Pow(10, 500));
    ShopWindow::CallBuyDefender(2, true);
    EXPECT_EQ(tips.back(), "NoCoin");
}

}  // namespace
