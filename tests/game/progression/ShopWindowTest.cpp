/*
 * Drives the shop against a running main screen and checks three things: which offer a defender
 * gets, what a purchase does to the purse and the price, and how list rows are bound, rebound and
 * released. The offer rule and the lock captions are static functions, so they are tested without
 * opening a window. The window tests set the best defender level before opening the shop, because
 * the offers are worked out from it, then find a bound row by defender id and read or click its
 * buttons. Coins, gems, settings and event listeners are global state that rows react to while
 * open, so listeners left behind by a closed window are checked for as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/PlayAudio.h"
#include "game/battle/Bullet.h"
#include "game/battle/TierMark.h"
#include "game/core/GameEvent.h"
#include "game/progression/ShopItem.h"
#include "game/progression/ShopWindow.h"
#include "game/state/PlayerSettings.h"
#include "game/state/UserData.h"
#include "game/tables/ShopSortMeta.h"
#include "game/ui/ScrollViewTool.h"

using namespace progressiontest;
using Offer = ShopWindow::Offer;

namespace {

// The battlefield and the main screen are set up before a test body runs, so each shop opens over
// a game in progress. No shop is opened here, which leaves a test free to set its levels and
// currency first.
struct ShopWindowTest : ProgressionFixture {
    void SetUp() override {
        ProgressionFixture::SetUp();
        AddBattlefield();
        ShowMain();
    }
    // The two frames after Show give the list time to bind its rows; Row would otherwise have
    // nothing dependable to search.
    ShopWindow* Open() {
        ShopWindow* w = ShopWindow::Show();
        Frames(2);
        return w;
    }
    // The bound row object showing defender `id`, or null.
    static ShopItem* Row(ShopWindow* w, int id) {
        // Only rows the list holds at this moment are searched, so null can mean that the defender
        // is scrolled out of reach, not that it has no entry. Handles whose object is gone are
        // skipped.
        for (auto& [k, h] : w->svt->items)
            if (eng::GameObject* go = h.Get())
                if (auto* it = go->GetComponent<ShopItem>(); it && it->id == id) return it;
        return nullptr;
    }
    // The number of actions one click would run: 0 means the button belongs to no current offer,
    // and 2 would charge the player twice.
    static size_t Listeners(const eng::Handle<eng::GameObject>& button) {
        return button->GetComponent<eng::Button>()->onClick.listenerCount();
    }
};

}  // namespace

// The cell is picked by best level minus id. With a best level of 3, defender 3 reads cell 0 (G),
// 2 reads cell 1 (AD) and 1 reads cell 2 (M). Defenders 4 and 5 lie above the best level and lock
// without a cell. A video cell falls back to coins while no video is ready.
TEST(ShopOffer, ByDistanceBelowTheBestLevel) {
    ShopSortMeta row;
    row.MAX = {"G", "AD", "M", "L", "M", "M", "M", "M", "M"};
    struct Case {
        int id;
        bool videoReady;
        Offer offer;
    };
    const Case cases[] = {
        {3, true, Offer::Gem},  {2, true, Offer::Video}, {2, false, Offer::Coin},
        {1, true, Offer::Coin}, {4, true, Offer::Lock},  {5, true, Offer::Lock},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShopWindow::OfferFor(c.id, 3, &row, c.videoReady), c.offer) << c.id;
    // A cell that names no offer locks; more than eight below is always for coins.
    EXPECT_EQ(ShopWindow::OfferFor(9, 12, &row, true), Offer::Lock);
    // 12 - 3 is 9, one past the last of the nine cells (0 to 8), so the table is not consulted.
    // The case before it, 12 - 9 = 3, lands on the L cell.
    EXPECT_EQ(ShopWindow::OfferFor(3, 12, &row, true), Offer::Coin);
}

// The same lookup serves the shop and the offline sum, but only the shop heeds the video cooldown.
// At best level 12 the video cell is two below, giving 10; while cooling down the shop's answer
// drops to 8 and the offline one stays at 10.
TEST_F(ShopWindowTest, CoolingDownMovesTheShopButNotTheOfflineSum) {
    GameData::setMaxDefenderId(12);  // L, G, AD, M...
    EXPECT_EQ(GameData::T(GetDefenderType::Shop), 10);
    EXPECT_EQ(GameData::T(GetDefenderType::Offline), 10);
    GameData::setShopAdsTime(GameConstance::adsTime);
    EXPECT_EQ(GameData::T(GetDefenderType::Shop), 8);
    EXPECT_EQ(GameData::T(GetDefenderType::Offline), 10);
    GameData::setMaxDefenderId(3);  // no video cell at all
    // -1 is the answer when the row has no video cell, so callers must not use the result as a
    // defender id unchecked.
    EXPECT_EQ(GameData::T(GetDefenderType::Shop), -1);
    EXPECT_EQ(GameData::T(GetDefenderType::Offline), -1);
}

TEST_F(ShopWindowTest, OpensAtTheRecommendedDefenderWithLockedRowsAbove) {
    GameData::setMaxDefenderId(12);
    ShopWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // The list's data covers the whole defender table, locked ones included, although only a few
    // rows exist as objects at a time.
    EXPECT_EQ(w->svt->data.size(), MetaManager::defenderMetas().size());
    ShopItem* video = Row(w, 10);
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->btnAd->activeSelf());
    EXPECT_FALSE(video->btnCoin->activeSelf());
    ShopItem* gem = Row(w, 11);
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->btnGem->activeSelf());
    EXPECT_EQ(gem->labelGem->text, std::to_string(MetaManager::defenderMetas().at(11).gem));
    ShopItem* locked = Row(w, 13);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->spLock->activeSelf());
    // It says what opens it, and shows none of the figures under the lock.
    EXPECT_EQ(locked->labelLock->text, "Merge a Lv.14 defender to unlock");
    EXPECT_FALSE(locked->icon->gameObject().activeSelf());
    EXPECT_FALSE(locked->labelPower->gameObject().activeSelf());
    EXPECT_TRUE(gem->icon->gameObject().activeSelf());
    // Defender 1 is in the data but has no bound row, which shows that the list started near the
    // recommended defender.
    EXPECT_EQ(Row(w, 1), nullptr) << "the list opened at the top";
}

// The level named is that of the defender to be merged, not the row's own id: with a best level of
// 12, row 13 opens at 14. The gap varies along the table, as 112 needs 114 and 118 needs 120. A
// level of 0 means that no merge ever opens the row, and the caption changes accordingly.
TEST_F(ShopWindowTest, LockedRowsNameTheLevelThatOpensThem) {
    const struct {
        int id, maxId, level;
    } cases[] = {
        {13, 12, 14},  // above the best level
        {12, 12, 13},  // the best level itself is locked in the table
        {112, 110, 114}, {118, 112, 120},
        {119, 112, 0},  // the shop never sells the top two: only merging makes them
        {120, 120, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(ShopWindow::UnlockLevel(c.id, c.maxId), c.level) << c.id << " at " << c.maxId;
    EXPECT_EQ(ShopWindow::LockCaption(118, 112), "Merge a Lv.120 defender to unlock");
    EXPECT_EQ(ShopWindow::LockCaption(120, 120), "Not sold here: merge to get it");
}

TEST_F(ShopWindowTest, PricesFollowANotationChosenWhileTheShopIsOpen) {
    GameData::setMaxDefenderId(40);
    // Ten to the power of 40, written as a string because it is far beyond the built-in integer
    // types.
    GameData::setCoin(BigInteger("1" + std::string(40, '0')));
    ShopWindow* w = Open();
    w->svt->DirectToIndex(30);
    Frames(5);
    // Looks for a bound row on a coin offer whose price is at least 100000, so that the two
    // notations have something to differ on. Any match will do; the loop simply keeps the last
    // one.
    ShopItem* row = nullptr;
    for (auto& [k, h] : w->svt->items)
        if (ShopItem* r = h ? h->GetComponent<ShopItem>() : nullptr;
            r && r->btnCoin->activeSelf() && ShopWindow::GetDefenderBuyPrice(r->id) >= 100000)
            row = r;
    ASSERT_NE(row, nullptr);
    const std::string letters = row->labelCoin->text;
    UserData::setUserNumberNotation(int(StringTools::Notation::Scientific));
    Frames(1);
    EXPECT_NE(row->labelCoin->text, letters);
    EXPECT_EQ(row->labelCoin->text,
              StringTools::BigintToFormatString(ShopWindow::GetDefenderBuyPrice(row->id)));
    // Scientific notation is recognised by its exponent letter, so the label is not merely
    // compared with the formatter that produced it.
    EXPECT_NE(row->labelCoin->text.find('e'), std::string::npos) << row->labelCoin->text;
}

TEST_F(ShopWindowTest, ACoinPurchaseRaisesThatRowsPriceAtOnce) {
    GameData::setMaxDefenderId(12);
    GameData::setCoin(BigInteger("1000000000"));
    ShopWindow* w = Open();
    // Indexes start at 0 and ids at 1, so index 7 is defender 8 and defender 9 is the row after
    // it.
    w->svt->DirectToIndex(7);
    Frames(5);
    ShopItem* row = Row(w, 9);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->btnCoin->activeSelf());
    // Read before the click, because the purchase raises the price while the purse must drop by
    // the old one.
    const BigInteger before = ShopWindow::GetDefenderBuyPrice(9);
    EXPECT_EQ(row->labelCoin->text, StringTools::BigintToFormatString(before));
    Click(row->btnCoin.Get());
    // A row is a copy made after the window gave its buttons their sound: it clicks too.
    EXPECT_TRUE(Playing(std::string(PlayAudio::GetSoundName(PlayAudio::AudioType::OK))));
    EXPECT_EQ(GameData::getCoin(), BigInteger("1000000000") - before);
    EXPECT_EQ(row->labelCoin->text,
              StringTools::BigintToFormatString(ShopWindow::GetDefenderBuyPrice(9)));
    EXPECT_NE(ShopWindow::GetDefenderBuyPrice(9), before);
    GameData::setCoin(BigInteger(0));
    // No frame runs after the purse is emptied, so the row has to react to the coin change itself
    // and not to a later update.
    EXPECT_TRUE(row->spCoinDisable->activeSelf());
}

TEST_F(ShopWindowTest, VideoAndGemPurchasesLeaveThePriceAndCoolDown) {
    GameData::setMaxDefenderId(12);
    UserData::setUserGem(100);
    ShopWindow* w = Open();
    const BigInteger price10 = ShopWindow::GetDefenderBuyPrice(10);
    ShopItem* video = Row(w, 10);
    Click(video->btnAd.Get());
    EXPECT_EQ(ads->shows.back(), "shopDefender");
    FinishVideo();
    // One second of slack below 300, since the clock may tick between the purchase and this check.
    EXPECT_GE(GameData::getShopAdsTime(), int(TimeUtil::GetCurrentTime()) + 299);
    // The same row object turns into a coin offer once the cooldown starts, and its coin price is
    // the one from before the video.
    EXPECT_TRUE(video->btnCoin->activeSelf());
    EXPECT_FALSE(video->btnAd->activeSelf());
    EXPECT_EQ(ShopWindow::GetDefenderBuyPrice(10), price10);

    const int gem = MetaManager::defenderMetas().at(11).gem;
    Click(Row(w, 11)->btnGem.Get());
    EXPECT_EQ(UserData::getUserGem(), 100 - gem);
    // One gem short of the price is the nearest case that must be refused.
    UserData::setUserGem(gem - 1);
    Click(Row(w, 11)->btnGem.Get());
    EXPECT_EQ(UserData::getUserGem(), gem - 1) << "too few gems: nothing happens";
}

// Binding has to clear the old offer's listeners before adding its own. The list reuses row
// objects, so a leftover listener would sell the previous defender or charge twice.
TEST_F(ShopWindowTest, ARecycledRowKeepsOnlyTheListenersOfItsNewOffer) {
    GameData::setMaxDefenderId(12);
    UserData::setUserGem(100);
    ShopWindow* w = Open();
    ShopItem* row = Row(w, 11);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Listeners(row->btnGem), 1u);
    // The same row object bound to a coin offer, then back to the gem offer.
    w->BindItem(2, "3", &row->gameObject());
    // Index 2 with key "3" is defender 3, nine below the best level and therefore sold for coins.
    EXPECT_EQ(Listeners(row->btnGem), 0u);
    EXPECT_EQ(Listeners(row->btnCoin), 1u);
    Click(row->btnGem.Get());
    EXPECT_EQ(UserData::getUserGem(), 100) << "the gem offer's listener stayed";
    w->BindItem(10, "11", &row->gameObject());
    w->BindItem(10, "11", &row->gameObject());
    // Bound twice in a row to the same offer, the button still has one listener, so rebinding
    // replaces and does not add.
    EXPECT_EQ(Listeners(row->btnGem), 1u);
    EXPECT_EQ(Listeners(row->btnCoin), 0u);
}

TEST_F(ShopWindowTest, OpeningAgainReusesTheWindowAndItsRowsWithNothingOfTheLastOpening) {
    GameData::setMaxDefenderId(12);
    ShopWindow* w = Open();
    // A handle reads null once its object is destroyed, so a non-null handle after closing proves
    // that the window was kept.
    eng::Handle<ShopWindow> first(w);
    const size_t closeListeners = Listeners(w->btnClose);
    std::vector<eng::GameObject*> rows;
    for (auto& [k, h] : w->svt->items) rows.push_back(h.Get());
    // Scrolls far from the start, so that the next opening has an old position to forget.
    w->svt->DirectToIndex(60);
    Frames(5);
    w->CloseAnimDefault();
    Frames(30);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_TRUE(first->closed());
    EXPECT_FALSE(first->gameObject().activeSelf());
    for (eng::GameObject* row : rows) {
        ShopItem* item = row->GetComponent<ShopItem>();
        for (const auto* button : {&item->btnCoin, &item->btnAd, &item->btnGem})
            EXPECT_EQ(Listeners(*button), 0u) << "an offer of the closed window";
    }

    ShopWindow* again = Open();
    Frames(30);  // entered
    EXPECT_EQ(again, first.Get());
    EXPECT_FALSE(again->closed());
    // An unchanged count shows that reopening does not hook up the close button a second time.
    EXPECT_EQ(Listeners(again->btnClose), closeListeners);
    for (auto& [k, h] : again->svt->items)
        EXPECT_NE(std::find(rows.begin(), rows.end(), h.Get()), rows.end()) << "a new row";
    ShopItem* video = Row(again, 10);
    ASSERT_NE(video, nullptr) << "opened at the recommended defender again";
    EXPECT_TRUE(video->btnAd->activeSelf());
    EXPECT_EQ(Listeners(video->btnAd), 1u);
    eng::Transform* panel = again->transform().Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1) << "the panel entered at full size";

    // One close closes it, and a window closing while it opens again leaves one copy.
    again->btnClose->GetComponent<eng::Button>()->onClick.Invoke();
    Frames(30);
    EXPECT_TRUE(again->closed());
    ShopWindow* third = Open();
    EXPECT_EQ(third, again);
}

// Names and keys are copied first, since the window cannot be relied on after Close. Unregister
// returns false when nothing is registered under a key, so each false shows that the window had
// already removed that listener.
TEST_F(ShopWindowTest, NoListenerOutlivesTheWindow) {
    GameData::setMaxDefenderId(12);
    ShopWindow* w = Open();
    w->svt->DirectToIndex(60);
    Frames(5);
    const std::vector<std::string> keys = w->coinDisableKey;
    const std::string name = w->wndName;
    ASSERT_FALSE(keys.empty());
    ShopWindow::Close();
    Frames(2);
    EXPECT_FALSE(GameEvent::Unregister(GameEvent::EvnetKey::CoinEvent, name));
    EXPECT_FALSE(GameEvent::Unregister(GameEvent::EvnetKey::GemEvent, name));
    for (const std::string& k : keys)
        EXPECT_FALSE(GameEvent::Unregister(GameEvent::EvnetKey::CoinEvent, k)) << k;
    GameData::changeCoin(BigInteger(5));  // nobody left to call
}

// Colour-blind marks: each row's picture wears its defender's tier badge, rebound rows take
// their new defender's, and switching the setting with the shop open shows or hides the
// badges and the skill glyphs at once; a closed shop's listeners stay gone.
TEST_F(ShopWindowTest, RowsWearTheTierBadgeOfTheirDefenderAndFollowTheSwitch) {
    GameData::setMaxDefenderId(12);
    ShopWindow* w = Open();
    ShopItem* row = Row(w, 11);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->tierMark);
    EXPECT_FALSE(row->tierMark->Visible());
    // Taken while the marks are off, so it is the plain text the skill glyph is later put in front
    // of.
    const std::string skill = row->labelSkill->text;

    PlayerSettings::setColorblind(true);
    EXPECT_TRUE(row->tierMark->Visible());
    // Tiers repeat every ten defenders: id 11 wears badge 0, and id 10, bound below, wears badge
    // 9.
    EXPECT_EQ(row->tierMark->gameObject().GetComponent<eng::Image>()->sprite, TierMark::Art(0));
    EXPECT_TRUE(row->tierMark->transform().IsChildOf(&row->icon->transform()));
    EXPECT_EQ(row->labelSkill->text,
              Bullet::SkillMark(MetaManager::defenderMetas().at(11).skill) + skill);
    w->BindItem(9, "10", &row->gameObject());
    EXPECT_EQ(row->tierMark->gameObject().GetComponent<eng::Image>()->sprite, TierMark::Art(9));
    EXPECT_TRUE(row->tierMark->Visible());

    PlayerSettings::setColorblind(false);
    EXPECT_FALSE(row->tierMark->Visible());
    const std::vector<std::string> keys = w->coinDisableKey;
    ASSERT_FALSE(keys.empty());
    ShopWindow::Close();
    Frames(2);
    // Switching the setting with the shop closed must not bind its rows again, which would bring
    // their coin listeners back.
    PlayerSettings::setColorblind(true);
    for (const std::string& k : keys)
        EXPECT_FALSE(GameEvent::Unregister(GameEvent::EvnetKey::CoinEvent, k)) << k;
}
