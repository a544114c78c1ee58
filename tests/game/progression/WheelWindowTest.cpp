/*
 * Opens the prize wheel, spins it or awards a prize directly, and checks where it stops, what a
 * spin costs, which prizes it shows and how each is paid. Tests move time on with Frames, counted
 * at 60 to the second, so anything that turns or closes is read after enough frames. A finished
 * spin leads to a ClaimWindow, which is closed before the next case begins. Free spins, gems and
 * grid cells are shared state, set before the click or award that depends on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "QuestFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/battle/DefenderManager.h"
#include "game/core/TimeUtil.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/WheelWindow.h"
#include "game/state/UserData.h"

using namespace questtest;

namespace {

struct WheelFixture : QuestFixture {
    WheelWindow* Open() {
        WheelWindow* w = WheelWindow::Show();
        Frames(1);
        return w;
    }
    // Runs the spin to its end; the seconds it took.
    float Spin(WheelWindow& w, int e) {
        w.StartSpin(e);
        int frames = 0;
        // The cap of 1200 frames, 20 s, ends the loop if the wheel never stops, so a test that
        // bounds the time fails instead of hanging.
        while (w.spinning() && frames < 60 * 20) {
            Frames(1);
            ++frames;
        }
        return float(frames) / 60.f;
    }
    static const SpinItemMeta& ItemOfType(const std::string& type) {
        for (const auto& [id, row] : MetaManager::spinItemMetas())
            if (row.type == type) return row;
        throw std::runtime_error("no prize of type " + type);
    }
};

}  // namespace

TEST_F(WheelFixture, TheWheelStopsJustShortOfItsEndAngleOnTheRightSegment) {
    WheelWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // Segments are 60 degrees wide and segment 0 is centred on angle 0. As the wheel stops up to
    // one degree short, 30 rests in [29, 30) and is still segment 0, while 31 rests just past 30
    // and is segment 1.
    struct Case {
        int e, segment;
    } cases[] = {{0, 0}, {45, 1}, {30, 0}, {331, 0}, {31, 1}, {91, 2}, {150, 2}, {270, 4}};
    for (const auto& c : cases) {
        const float seconds = Spin(*w, c.e);
        EXPECT_EQ(w->EndAngle(), -720.f - float(c.e)) << c.e;
        EXPECT_GT(seconds, 4.5f) << c.e;  // about 5.5 s: 2 s of spinning, the easing by distance
        EXPECT_LT(seconds, 6.f) << c.e;
        // x = (360 - z) mod 360 lands in [e - 1, e), just under 360 for 0.
        const float x = std::fmod(360.f - w->WheelAngle(), 360.f);
        // Stopping short of 0 leaves x just below 360, so 0 is compared as 360.
        const float want = c.e == 0 ? 360.f : float(c.e);
        EXPECT_GE(x, want - 1) << c.e;
        EXPECT_LT(x, want) << c.e;
        EXPECT_EQ(w->lastSegment, c.segment) << c.e;
        if (ClaimWindow* claim = ClaimWindow::Instance()) claim->closewindow();
        Frames(1);
    }
}

TEST_F(WheelFixture, TheSegmentRuleAndTheEndAngleProperty) {
    // The segment follows x = 360 - z, and an upper edge belongs to the lower segment: z = 330
    // gives x = 30 and segment 0, 329.5 gives 30.5 and segment 1.
    const struct {
        float z;
        int segment;
    } cases[] = {{0, 0}, {330, 0}, {329.5f, 1}, {270, 1}, {269, 2}, {30, 5}, {29, 0}, {0.5f, 0}};
    for (const auto& c : cases) EXPECT_EQ(WheelWindow::SegmentAt(c.z), c.segment) << c.z;
    WheelWindow* w = Open();
    w->EndAngle(45);
    EXPECT_EQ(w->EndAngle(), -765);
    // The sign is dropped and whole turns are taken off: -400 becomes 40, and -720 - 40 is -760.
    w->EndAngle(-400);
    EXPECT_EQ(w->EndAngle(), -760);
}

TEST_F(WheelFixture, ASpinAcceleratesToFullSpeedInOneSecondAndThePitchFollows) {
    WheelWindow* w = Open();
    w->StartSpin(10);
    // 15 frames are a quarter of the one-second run-up; the tolerance of 0.02 leaves room for
    // about one frame.
    Frames(15);
    ASSERT_NE(w->wheelAS.Get(), nullptr);
    EXPECT_NEAR(w->_factor, 0.25f, 0.02f);
    EXPECT_NEAR(w->wheelAS->pitch(), 0.25f, 0.03f);
    Frames(60);
    EXPECT_EQ(w->_factor, 1.f);
    EXPECT_NEAR(w->wheelAS->pitch(), 1.f, 1e-3);
    // No button works while it turns.
    for (auto* b : {&w->btnFree, &w->btnDim, &w->btnColse, &w->btnNextFree})
        EXPECT_FALSE((*b)->GetComponent<eng::Button>()->interactable);
    // Enough for ten spins, so an unchanged balance shows that the turning wheel refused the
    // click, not a lack of gems.
    UserData::setUserGem(50);
    Click(w->btnDim.Get());
    EXPECT_EQ(UserData::getUserGem(), 50);
}

TEST_F(WheelFixture, ReopeningWithoutAClaimShowsTheSamePrizes) {
    WheelWindow* w = Open();
    ASSERT_EQ(w->awardValue.size(), 6u);
    EXPECT_EQ(w->awardValue[0].rarity, 0);
    EXPECT_EQ(w->awardValue[1].rarity, 3);
    std::vector<int> ids;
    for (const auto& a : w->awardValue) ids.push_back(a.id);
    WheelWindow::Close();
    Frames(1);
    w = Open();
    std::vector<int> again;
    for (const auto& a : w->awardValue) again.push_back(a.id);
    EXPECT_EQ(again, ids);
}

TEST_F(WheelFixture, TheLastVideoSpinShowsTheGemSpinAndTheCountdownToMidnight) {
    GameData::setWheelNumberOfFree(1);
    GameMainWindow* main = ShowMain();
    EXPECT_TRUE(main->badgeWheel->activeSelf());
    WheelWindow* w = Open();
    EXPECT_EQ(TextOf(w->numberOfAbs), "(1/3)");
    Click(w->btnFree.Get());  // no video service: the reward comes at once
    EXPECT_TRUE(w->spinning());
    EXPECT_EQ(GameData::getWheelNumberOfFree(), 0);
    EXPECT_FALSE(w->Free->activeSelf());
    EXPECT_TRUE(w->NextFree->activeSelf());
    EXPECT_FALSE(main->badgeWheel->activeSelf());
    EXPECT_NEAR(w->nextFreeTiem, TimeUtil::GetNextDay() - 1, 1.0);
    EXPECT_EQ(TaskManager::CurrentTaskCount(TaskManager::VideoTask), 1);
}

TEST_F(WheelFixture, AGemSpinNeedsFiveGems) {
    WheelWindow* w = Open();
    UserData::setUserGem(4);
    Click(w->btnDim.Get());
    EXPECT_FALSE(w->spinning());
    EXPECT_EQ(UserData::getUserGem(), 4);
    UserData::setUserGem(5);
    Click(w->btnDim.Get());
    EXPECT_TRUE(w->spinning());
    // The price is taken as the spin starts, before any frame has run.
    EXPECT_EQ(UserData::getUserGem(), 0);
}

// Over the wheel the prize window's close button is the only one in sight.
TEST_F(WheelFixture, TheWheelsCloseButtonHidesWhileItsPrizeWindowIsOpen) {
    WheelWindow* w = Open();
    Spin(*w, 45);
    ClaimWindow* claim = ClaimWindow::Instance();
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(w->btnColse->activeSelf());
    claim->ClickClaim();
    Frames(30);
    EXPECT_EQ(ClaimWindow::Instance(), nullptr);
    EXPECT_TRUE(w->btnColse->activeSelf());
}

TEST_F(WheelFixture, EachPrizeKindPaysThroughTheClaimWindow) {
    AddBattlefield();
    ShowMain();
    WheelWindow* w = Open();
    DefenderManager* dm = DefenderManager::Instance();
    ASSERT_NE(dm, nullptr);
    // Closes the prize window even when its type is wrong, so one failed kind does not spoil the
    // checks after it.
    auto claimed = [&](RewardType tp) {
        ClaimWindow* c = ClaimWindow::Instance();
        const bool ok = c && c->RewardTp == tp;
        if (c) c->closewindow();
        Frames(1);
        return ok;
    };
    w->Award(ItemOfType("coin"));
    EXPECT_TRUE(claimed(RewardType::Coin));
    w->Award(ItemOfType("gem"));
    EXPECT_TRUE(claimed(RewardType::Gem));

    // The speedup adds 30 s to the 120 already running instead of replacing them. The sum is read
    // before claimed() runs a frame, so no elapsed time enters it.
    dm->SetFrenzyTime(120);
    w->Award(ItemOfType("speedup"));
    EXPECT_FLOAT_EQ(dm->FrenzyTime(), 150);
    EXPECT_TRUE(claimed(RewardType::Frenzy));

    // Three defenders queue and appear as cells free up.
    for (int i = 0; i < 12; ++i) GameData::setGridDefenderId(i, i < 5 ? 1 : -1);
    // Cells 0 to 4 are taken and the rest locked, so no new defender finds a place and the three
    // queues together must grow by the whole prize.
    const size_t queued =
        dm->defenderList2.size() + dm->defenderList.size() + dm->defenderList3.size();
    // A copy, so that raising the reward leaves the table's own row alone.
    SpinItemMeta plant = ItemOfType("plant");
    plant.rewards = 3;
    w->Award(plant);
    EXPECT_EQ(dm->defenderList2.size() + dm->defenderList.size() + dm->defenderList3.size(),
              queued + 3);
    EXPECT_TRUE(claimed(RewardType::Defender));

    w->Award(ItemOfType("drone"));
    EXPECT_TRUE(claimed(RewardType::Drone));
}

TEST_F(WheelFixture, TheFourFreeSegmentsAreDrawnByWeightAndEveryPrizeCanCome) {
    WheelWindow* w = Open();
    ASSERT_NE(w, nullptr);
    std::map<int, int> drawn;
    int draws = 0;
    // 5000 rounds of four free segments give 20000 picks; segments 0 and 1 are fixed by rarity and
    // stay out of the tally.
    for (int i = 0; i < 5000; ++i) {
        w->ShowAward();
        ASSERT_EQ(w->awardValue.size(), size_t(WheelWindow::SegmentCount));
        EXPECT_EQ(w->awardValue[0].rarity, 0);
        EXPECT_EQ(w->awardValue[1].rarity, 3);
        for (size_t k = 2; k < w->awardValue.size(); ++k, ++draws) drawn[w->awardValue[k].id]++;
    }
    const auto& rows = MetaManager::spinItemMetas();
    for (const auto& [id, row] : rows) EXPECT_GT(drawn[id], 0) << "prize " << id << " never came";
    // A prize at least twice as heavy as another comes more often; a draw whose picks all
    // miss starts over rather than falling back to some fixed prize.
    for (const auto& [a, ra] : rows)
        for (const auto& [b, rb] : rows)
            if (ra.weight >= 2 * rb.weight) {
                // This needs weights above zero: a row of weight 0 would pass the test against
                // itself and could not beat its own count.
                EXPECT_GT(drawn[a], drawn[b]) << a << " over " << b;
            }
    int total = 0;
    for (const auto& [id, n] : drawn) {
        EXPECT_NE(rows.find(id), nullptr) << id;
        total += n;
    }
    EXPECT_EQ(total, draws);
}
