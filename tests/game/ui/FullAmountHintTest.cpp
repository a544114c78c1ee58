/*
 * Drives the hint that shows an amount in full, by hover on the coin counter and by hold on the
 * buy button. The tests invoke the pointer listeners directly and step frames between them, since
 * the hint appears after a wait. The hold test also follows the button's interactable flag, which
 * keeps a release after a hold from counting as a press.
 */
#include <gtest/gtest.h>

#include "MainScreenFixture.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/StringTools.h"
#include "game/state/ShopPrice.h"
#include "game/ui/FullAmountHint.h"

using namespace mainscreentest;

namespace {

struct HintFixture : MainScreenFixture {
    eng::PointerEventData data;
    void Enter(eng::GameObject* go) { eng::EventListener::Get(*go).onEnter.Invoke(data); }
    void Exit(eng::GameObject* go) { eng::EventListener::Get(*go).onExit.Invoke(data); }
    void Down(eng::GameObject* go) { eng::EventListener::Get(*go).onDown.Invoke(data); }
    void Up(eng::GameObject* go) { eng::EventListener::Get(*go).onUp.Invoke(data); }
};

}  // namespace

// Resting the mouse on the coin counter shows the coins in full, whatever the notation;
// leaving hides it.
TEST_F(HintFixture, HoverOnTheCoinsShowsTheirScientificForm) {
    // 61 digits give exponent 60, and 1.234 is cut to two decimals: 1.23e60.
    const BigInteger coins("1234567890123456789012345678901234567890123456789012345678901");
    GameData::setCoin(coins);
    ShowMain();
    eng::GameObject* plate = Find("UIRoot/TitleButtonPanel/bar/coinPlate");
    ASSERT_NE(plate, nullptr);
    auto* hint = plate->GetComponent<FullAmountHint>();
    ASSERT_NE(hint, nullptr);
    Enter(plate);
    Frames(5);
    EXPECT_FALSE(hint->showing()) << "not at once: a mouse passing by shows nothing";
    Frames(30);
    EXPECT_EQ(hint->shownText(), "1.23e60");
    Exit(plate);
    Frames(1);
    EXPECT_FALSE(hint->showing());
}

// Holding the buy button shows its price in full; the release after that hold buys nothing.
TEST_F(HintFixture, AHoldOnTheBuyButtonShowsThePriceAndDoesNotBuy) {
    GameData::setMaxDefenderId(40);
    ShowMain();
    eng::GameObject* buy = Find("UIRoot/GameMainWindow/callBuyDefender");
    ASSERT_NE(buy, nullptr);
    auto* hint = buy->GetComponent<FullAmountHint>();
    ASSERT_NE(hint, nullptr);
    Down(buy);
    // 40 frames, about 0.67 s, count as a hold; the 3 frames further down, 0.05 s, are a tap.
    Frames(40);
    const BigInteger price = ShopPrice::GetDefenderBuyPrice(GameMainWindow::BuyButtonDefenderId());
    EXPECT_EQ(hint->shownText(), StringTools::BigintToScientificString(price));
    Up(buy);
    auto* button = buy->GetComponent<eng::Button>();
    // The button is disabled at the moment of release, so a click arriving with it finds it off,
    // and is enabled again within 3 frames.
    EXPECT_FALSE(button->interactable) << "the release is not a press";
    Frames(3);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(hint->showing());
    // A short tap is an ordinary press.
    Down(buy);
    Frames(3);
    Up(buy);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(hint->showing());
}
