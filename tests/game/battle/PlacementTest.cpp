/*
 * Checks what happens to units on the board: dragging, merging, trashing, waiting in queues,
 * hatching, frenzy and the finger hints. Tests set up cells with Board, act through touch
 * messages, Drag or direct calls on the manager, then compare both the saved grid and the live
 * units. The two are checked apart because a merge or a throw into the trash saves its result at
 * once, while the objects go on animating for a while. Many checks sit just before and just after
 * a deadline, so changing a duration in the game means changing the times here.
 */
#include <cmath>
#include <cstdint>

#include "BattleFixture.h"
#include "engine/core/Random.h"
#include "game/core/TutorialStep.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/UserData.h"

using namespace battletest;

namespace {

struct PlacementTest : BattleFixture {
    // Sums the reports for task 1 alone; one merge adds one.
    int tasks = 0;
    std::vector<int> newDefenders;
    void SetUp() override {
        BattleFixture::SetUp();
        BattleHooks::Get().recordTaskCount = [this](int task, int n) {
            if (task == 1) tasks += n;
        };
        GameData::hooks().showNewDefender = [this](int id) { newDefenders.push_back(id); };
    }
    // Every cell holds a defender or is locked.
    void FullBoard() { Board({5, 6, 7, 8, 9}); }
    // True when the unit has an egg, the egg is showing and its child named by look is showing.
    // The child must exist, since the result of Find is used without a check; the tests ask for
    // "gold", "flag" and "silver".
    bool EggShows(Defender* d, const char* look) const {
        DefenderEgg* egg = d->spEgg.Get();
        return egg && egg->gameObject().activeSelf() &&
               egg->gameObject().transform().Find(look)->gameObject().activeSelf();
    }
};

// What a drop does, by where it ends: the board afterwards and the tip shown.
struct DropCase {
    const char* name;
    std::vector<int> board;
    int from, to;
    std::vector<int> after;
    const char* tip;
};

TEST_F(PlacementTest, EveryDropDecision) {
    const DropCase cases[] = {
        {"own cell", {3, 3, 5, 0, 0}, 0, 0, {3, 3, 5, 0, 0}, nullptr},
        {"locked cell", {3, 3, 5, 0, 0}, 0, 6, {3, 3, 5, 0, 0}, nullptr},
        {"no cell", {3, 3, 5, 0, 0}, 0, -1, {3, 3, 5, 0, 0}, nullptr},
        {"move", {3, 3, 5, 0, 0}, 0, 3, {0, 3, 5, 3, 0}, nullptr},
        {"swap", {3, 3, 5, 0, 0}, 0, 2, {5, 3, 3, 0, 0}, nullptr},
        {"merge", {3, 3, 5, 0, 0}, 0, 1, {0, 4, 5, 0, 0}, nullptr},
        {"top level", {120, 120, 0, 0, 0}, 1, 0, {120, 120, 0, 0, 0}, "DefenderComposeMaxLevel"},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so units, map and tips of the previous case must go before
        // the next board is laid. Handles in the map may be empty, hence the test.
        for (auto& [cell, h] : mgr->defenders)
            if (h) h->DestroyMe(false);
        mgr->defenders.clear();
        tips.clear();
        Board(c.board);
        Drag(c.from, c.to);
        std::vector<int> expected = c.after;
        // Locked cells read as -1 in the saved grid, so the short list is padded with that to its
        // full size.
        expected.resize(GameConstance::gridCount, -1);
        EXPECT_EQ(Grid(), expected);
        EXPECT_EQ(mgr->selectDefenderIndex, -1);
        EXPECT_TRUE(mgr->gridSelects.empty());
        EXPECT_EQ(tips, c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
        // Long enough for a merge to finish, which takes under 0.45 s, so the cell holds the new
        // unit by then.
        Run(0.5f);
        // Whatever the drop did, every unit stands on its anchor, facing the saved board.
        for (int i = 0; i < GameConstance::gridCount; ++i) {
            Defender* d = At(i);
            // Neither 0 nor -1 is above zero, so empty and locked cells must both have no unit.
            ASSERT_EQ(d != nullptr, expected[size_t(i)] > 0) << i;
            if (!d) continue;
            EXPECT_EQ(d->id, expected[size_t(i)]);
            EXPECT_EQ(d->index, i);
            EXPECT_TRUE(d->IsActive());
            EXPECT_FALSE(d->onDrag);
            EXPECT_EQ(d->transform().localPosition(), eng::Vec3());
            EXPECT_EQ(d->transform().parent(), &mgr->gridAnchors[size_t(i)]->transform());
        }
    }
}

TEST_F(PlacementTest, DropOnABusyDefenderReturnsTheDraggedOne) {
    Board({3, 3, 5, 0, 0});
    At(1)->UnActive();  // hatching or merging
    At(2)->UnActive();
    // Against an idle unit the first drop would merge two threes and the second would swap 3 with
    // 5. A busy one refuses both, and the dragged unit becomes active again.
    Drag(0, 1);
    Drag(0, 2);
    EXPECT_EQ(Grid()[0], 3);
    EXPECT_EQ(Grid()[1], 3);
    EXPECT_EQ(Grid()[2], 5);
    EXPECT_TRUE(At(0)->IsActive());
    EXPECT_EQ(DefenderManager::merges(), 0);
}

TEST_F(PlacementTest, PickingUpHighlightsEqualLevels) {
    Board({3, 2, 3, 3, 0});
    At(0)->gameObject().SendMessage("OnTouchDown");
    // The picked-up unit's own cell 0 is left out, although its level matches too.
    EXPECT_EQ(mgr->gridSelects, (std::vector<int>{2, 3}));
    EXPECT_TRUE(mgr->gridHighlights[2]->activeSelf());
    EXPECT_FALSE(mgr->gridHighlights[1]->activeSelf());
    At(0)->gameObject().SendMessage("OnTouchUp");  // let go over nothing
    EXPECT_FALSE(mgr->gridHighlights[2]->activeSelf());
    EXPECT_TRUE(At(0)->IsActive());
}

TEST_F(PlacementTest, MergeBookkeeping) {
    Board({3, 3, 0, 0, 0});
    Defender* src = At(0);
    Defender* dst = At(1);
    // The merge destroys both units and makes a new one, so handles are needed to see them go. The
    // raw pointers may be used just while the animation still runs.
    eng::Handle<Defender> hs(src), hd(dst);
    // Taken after Board, so that the check sees what the merge adds whatever the count was before.
    const int fours = GameData::getDefenderNum(4);
    Drag(0, 1);
    // Saved at once, before any animation.
    EXPECT_EQ(Grid()[0], 0);
    EXPECT_EQ(Grid()[1], 4);
    EXPECT_EQ(GameData::getDefenderNum(4), fours + 1);
    EXPECT_EQ(GameData::getMaxDefenderId(), 4);
    EXPECT_EQ(DefenderManager::merges(), 1);
    EXPECT_EQ(tasks, 1);
    // The source leaves the map at once but its object lives on for the animation, which is why
    // src can still be read below.
    EXPECT_EQ(At(0), nullptr);
    EXPECT_FALSE(dst->IsActive());
    Run(0.2f);
    // At 0.2 s the two have been pushed apart to opposite sides; by 0.45 s both are gone.
    EXPECT_LT(src->transform().localPosition().x, -30);
    EXPECT_GT(dst->transform().localPosition().x, 30);
    Run(0.25f);
    EXPECT_FALSE(hs);
    EXPECT_FALSE(hd);
    Defender* merged = At(1);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->id, 4);
    EXPECT_TRUE(merged->IsActive());
    EXPECT_EQ(badges, 1);
    // Still empty 0.45 s after the drop and filled at 0.65 s, so the window's wait runs from the
    // drop and not from the end of the animation.
    EXPECT_TRUE(newDefenders.empty());
    Run(0.2f);  // the new-defender window waits 0.5 s after the merge
    EXPECT_EQ(newDefenders, std::vector<int>{4});
}

TEST_F(PlacementTest, TrashThrowsAwayForNothing) {
    Board({3, 2, 0, 0, 0});
    const BigInteger coins = GameData::getCoin();
    eng::Handle<Defender> h(At(1));
    // OnDragInTrash takes no argument and acts on the selected unit, so one has to be picked up
    // first.
    At(1)->gameObject().SendMessage("OnTouchDown");
    mgr->OnDragInTrash();
    EXPECT_EQ(Grid()[1], 0);
    EXPECT_EQ(At(1), nullptr);
    EXPECT_EQ(mgr->selectDefenderIndex, -1);
    Run(0.4f);
    EXPECT_FALSE(h);
    EXPECT_EQ(GameData::getCoin(), coins);
}

TEST_F(PlacementTest, BoughtDefenderWaitsForAFreeCell) {
    std::vector<int> counted;
    BattleHooks::Get().recordArchieveCount = [&](int id, int n) {
        // Adds the id n times, so counting a purchase twice would show up as a second entry.
        counted.insert(counted.end(), n, id);
    };
    Board({3, 3, 5, 6, 7});
    // Forgets whatever laying out the board reported, leaving the purchase alone to be checked.
    counted.clear();
    mgr->CreateDefenderBuy(2, true);  // a gem or video purchase makes no free-cell check
    EXPECT_EQ(mgr->defenderList3, std::deque<int>{2});
    Run(0.5f);
    EXPECT_EQ(mgr->defenderList3.size(), 1u);
    // Merging the two threes empties cell 0, and the waiting unit takes it on the next frame.
    Drag(0, 1);
    Frame();
    EXPECT_TRUE(mgr->defenderList3.empty());
    EXPECT_EQ(Grid()[0], 2);
    EXPECT_TRUE(EggShows(At(0), "gold"));
    // Counted once for the achievements: when bought, not again when it found its cell.
    EXPECT_EQ(counted, (std::vector<int>{2}));
}

// The queue is saved with what paid for it: after a quit, a start that finds a free cell
// places them, bought first.
TEST_F(PlacementTest, WaitingDefendersOutliveTheRun) {
    FullBoard();
    UserData::setUserGem(20);
    // The payment and the queue entry belong to one save step, so a quit cannot keep one without
    // the other.
    GameData::SaveAsOneStep([&] {
        UserData::changeUserGem(-10);
        mgr->CreateDefenderBuy(4, false);
    });
    mgr->AddList(2);
    EXPECT_EQ(GameData::getDefenderQueue(GameData::boughtQueueSaveKey), std::deque<int>{4});
    EXPECT_EQ(GameData::getDefenderQueue(GameData::droppedQueueSaveKey), std::deque<int>{2});

    // The next run: the board and the queues as saved, one cell freed meanwhile.
    for (auto& [cell, h] : mgr->defenders)
        if (h) h->DestroyMe(false);
    // The live queues are emptied as well, so whatever is placed below must have come from the
    // save.
    mgr->defenders.clear();
    mgr->defenderList2.clear();
    mgr->defenderList3.clear();
    GameData::Init();
    GameData::setGridDefenderId(3, 0);
    mgr->LoadData();
    Frame();
    EXPECT_EQ(Grid()[3], 4);
    EXPECT_TRUE(EggShows(At(3), "gold"));
    EXPECT_TRUE(GameData::getDefenderQueue(GameData::boughtQueueSaveKey).empty());
    // There was one free cell and the bought unit took it, so the dropped one goes on waiting.
    EXPECT_EQ(mgr->defenderList2, std::deque<int>{2});

    // A damaged saved queue loses only what cannot be read.
    CodePlayerPrefs::SetString(GameData::droppedQueueSaveKey, "7,x,500,-1,9");
    EXPECT_EQ(GameData::getDefenderQueue(GameData::droppedQueueSaveKey), (std::deque<int>{7, 9}));
}

TEST_F(PlacementTest, QueuesPlaceBoughtThenDroppedThenAutomatic) {
    FullBoard();
    // Queued in the reverse of the expected order, so that the result shows the priority of the
    // queues and not the time of arrival.
    mgr->defenderList.push_back(1);
    mgr->AddList(2);
    mgr->CreateDefenderBuy(3, false);
    EXPECT_EQ(mgr->defenderList2, std::deque<int>{2});
    for (int cell : {0, 1, 2}) {
        At(cell)->gameObject().SendMessage("OnTouchDown");
        mgr->OnDragInTrash();
    }
    Frame();
    Frame();
    Frame();
    // Free cells fill from the lowest index: bought 3 on cell 0, dropped 2 on cell 1, automatic 1
    // on cell 2. The look of the egg tells which queue a unit came from.
    EXPECT_EQ(Grid()[0], 3);
    EXPECT_EQ(Grid()[1], 2);
    EXPECT_EQ(Grid()[2], 1);
    EXPECT_TRUE(EggShows(At(0), "gold"));
    EXPECT_TRUE(EggShows(At(1), "flag"));
    EXPECT_TRUE(EggShows(At(2), "silver"));
}

TEST_F(PlacementTest, AutomaticDefenderEveryFifteenSecondsAtMostOneQueued) {
    int stamps = 0;
    BattleHooks::Get().setOfflineTime = [&] { stamps++; };
    Board({0, 0, 0, 0, 0});
    Run(15.5f);
    EXPECT_GT(GameData::getGridDefenderId(0), 0);
    EXPECT_TRUE(EggShows(At(0), "silver"));
    EXPECT_EQ(stamps, 1);

    FullBoard();
    // Twelve intervals of 15 s pass with no free cell, yet one unit waits and not twelve.
    Run(180.f);
    EXPECT_EQ(mgr->defenderList.size(), 1u);
}

TEST_F(PlacementTest, NoAutomaticDefenderDuringTheTutorial) {
    GameData::setNoviceGuideID(TutorialStep::BuySecond);
    FullBoard();
    Run(60.f);
    EXPECT_TRUE(mgr->defenderList.empty());
    GameData::setNoviceGuideID(TutorialStep::Finished);
    // A full interval after the tutorial ends, so one must be queued even if the 60 s before did
    // not count.
    Run(15.2f);
    EXPECT_EQ(mgr->defenderList.size(), 1u);
}

TEST_F(PlacementTest, AutomaticLevelsFollowTheAirdropRow) {
    // Best level 1: out1 = 3, out2 = 4 in the test tables. A draw of 1 to 99: 51 and above
    // give out1, the rest out2. A twin of the seeded source predicts every draw.
    const uint64_t seed = 20240309;
    eng::Engine::Current().random().Seed(seed);
    eng::Random twin(seed);
    int threes = 0;
    for (int i = 0; i < 500; ++i) {
        const int r = twin.Range(1, 100);
        // The twin stays in step as long as each call takes exactly one draw from the engine's
        // source; an extra draw would shift all later results. A draw of 51 gives level 3 and 50
        // gives level 4.
        ASSERT_EQ(mgr->getOutDefenderID(false), r >= 51 ? 3 : 4) << "draw " << i << " was " << r;
        threes += r >= 51;
    }
    // Both levels must have come up, or the loop would have tested one branch alone.
    EXPECT_GT(threes, 0);
    EXPECT_LT(threes, 500);
    EXPECT_EQ(mgr->getOutDefenderID(true), 3);
}

TEST_F(PlacementTest, FrenzyStacksUpToItsCap) {
    Board({1, 2, 0, 0, 0});
    mgr->SetFrenzyTime(0);
    mgr->SetFrenzyTime(mgr->FrenzyTime() + GameConstance::frenzyAddTime);
    mgr->SetFrenzyTime(mgr->FrenzyTime() + GameConstance::frenzyAddTime);
    // Two additions from zero make 60, so one is worth 30. Below, 130 + 30 = 160 is cut to the cap
    // of 150.
    EXPECT_FLOAT_EQ(mgr->FrenzyTime(), 60);
    Frame();
    EXPECT_TRUE(At(0)->frenzy);
    EXPECT_TRUE(At(1)->transform().Find("FrenzyIcon")->gameObject().activeSelf());
    mgr->SetFrenzyTime(130);
    mgr->SetFrenzyTime(mgr->FrenzyTime() + GameConstance::frenzyAddTime);
    EXPECT_FLOAT_EQ(mgr->FrenzyTime(), 150);
    mgr->SetFrenzyTime(0.05f);
    Run(0.2f);
    EXPECT_FALSE(At(0)->frenzy);
    EXPECT_FALSE(At(1)->transform().Find("FrenzyIcon")->gameObject().activeSelf());
    EXPECT_LT(mgr->FrenzyTime(), 0);
    // Counting on for the whole 0.2 s would end near 0.05 - 0.2 = -0.15, so this shows that the
    // countdown stops after crossing zero.
    EXPECT_GT(mgr->FrenzyTime(), -0.05f);  // stops just below zero
}

TEST_F(PlacementTest, UnitsArrivingInOrAfterFrenzyFollowIt) {
    Board({1, 0, 0, 0, 0});
    auto flame = [](Defender* d) {
        eng::GameObject* icon = d->frenzyIcon.Get();
        return icon && icon->activeSelf();
    };
    mgr->SetFrenzyTime(1);
    Frame();
    mgr->CreateDefenderBuy(2, true);
    Frame();
    // One frame after the purchase the unit is still growing in, and it must have the frenzy
    // already.
    EXPECT_TRUE(At(1)->frenzy);
    EXPECT_TRUE(flame(At(1)));
    Run(1.1f);
    EXPECT_FALSE(At(0)->frenzy || At(1)->frenzy);
    EXPECT_FALSE(flame(At(0)) || flame(At(1)));
    mgr->CreateDefenderBuy(3, true);
    Run(0.5f);
    // Bought after the frenzy ended, so neither the state nor the flame may linger from the
    // earlier one.
    EXPECT_FALSE(At(2)->frenzy);
    EXPECT_FALSE(flame(At(2)));
    mgr->SetFrenzyTime(1);  // and on again
    Frame();
    EXPECT_TRUE(At(0)->frenzy && At(2)->frenzy);
    EXPECT_TRUE(flame(At(0)) && flame(At(2)));
}

TEST_F(PlacementTest, EggHatchesByTimerOrAtOnceWhenTapped) {
    Board({0, 0, 0, 0, 0});
    mgr->CreateDefenderBuy(1, false);
    mgr->CreateDefenderBuy(1, false);
    Defender* byTimer = At(0);
    Defender* tapped = At(1);
    EXPECT_FALSE(byTimer->IsActive());
    tapped->gameObject().SendMessage("OnClick");
    // A tap skips the 3 s wait but not the 0.6 s hatching and 0.2 s growing in, so this unit is
    // ready at about 0.8 s.
    Run(0.9f);
    EXPECT_TRUE(tapped->IsActive());
    // -1 marks the hatch timer as cancelled.
    EXPECT_EQ(tapped->spEgg->eggAutoInterval, -1);
    EXPECT_FALSE(byTimer->IsActive());
    Run(2.1f);  // hatches at 3 s, grows in from 3.6 s to 3.8 s
    EXPECT_FALSE(byTimer->IsActive());
    // Now at 3.9 s, just past the 3.8 s at which the untouched egg's unit is ready.
    Run(0.9f);
    EXPECT_TRUE(byTimer->IsActive());
    EXPECT_EQ(byTimer->skeParent->transform().localScale(), byTimer->skeOldScaleLeft);
    // The tapped egg's cancelled timer does not hatch it a second time.
    EXPECT_FALSE(tapped->spEgg->eggAniming);
    EXPECT_FALSE(tapped->spEgg->gameObject().activeSelf());
}

TEST_F(PlacementTest, NoEggGrowsIn) {
    Board({0, 0, 0, 0, 0});
    mgr->CreateDefenderBuy(1, true);
    Defender* d = At(0);
    EXPECT_FALSE(d->spEgg);
    EXPECT_FALSE(d->IsActive());
    // Growing in takes 0.2 s, with no hatching before it.
    Run(0.25f);
    EXPECT_TRUE(d->IsActive());
}

TEST_F(PlacementTest, MergeHintShowsTheFirstPairAndEnds) {
    // Two pairs are on the board, level 2 on cells 0 and 2 and level 1 on cells 1 and 3. The hint
    // must take the one that starts at the lowest cell.
    Board({2, 1, 2, 1, 0});
    Run(29.f);
    EXPECT_FALSE(mgr->FingerGame);
    Run(1.1f);
    ASSERT_TRUE(mgr->FingerGame);
    const eng::Vec3 from = mgr->gridAnchors[0]->transform().position();
    // The finger has been moving since it appeared at about 30 s, so it is near its start rather
    // than exactly on it.
    EXPECT_NEAR((mgr->FingerGame->transform().position() - from).Length(), 0, 60);
    Run(1.0f);
    const eng::Vec3 to = mgr->gridAnchors[2]->transform().position();
    EXPECT_LT((mgr->FingerGame->transform().position() - to).Length(), 60);
    // This brings the time to 45.2 s, and a hint shown at 30 s lasts 15 s.
    Run(14.1f);
    EXPECT_FALSE(mgr->FingerGame);

    Run(30.1f);
    ASSERT_TRUE(mgr->FingerGame);
    At(3)->gameObject().SendMessage("OnTouchDown");  // picking one up ends it
    EXPECT_FALSE(mgr->FingerGame);
    // Ending the hint also puts the full wait back, so the next one does not follow at once.
    EXPECT_FLOAT_EQ(mgr->fingerAnimTime, GameConstance::FingerAnimTime);
}

TEST_F(PlacementTest, TrashHintPointsFromALowDefender) {
    // Automatic defenders are level 3 at least, so the level-1 unit on cell 2 is the hint.
    Board({3, 4, 1, 5, 6});
    Run(9.9f);
    EXPECT_FALSE(mgr->FingerGame);
    // Steps by single frames and stops as soon as the hint appears, so that the finger is still
    // close to its start when its place is measured. It gives up after 30 frames.
    for (int i = 0; i < 30 && !mgr->FingerGame; ++i) Frame();
    ASSERT_TRUE(mgr->FingerGame);
    EXPECT_LT(
        (mgr->FingerGame->transform().position() - mgr->gridAnchors[2]->transform().position())
            .Length(),
        30);
    Run(1.2f);
    EXPECT_LT(
        (mgr->FingerGame->transform().position() - mgr->trash->transform().position()).Length(),
        20);
    // About 15.2 s after it appeared, past the 15 s a hint lasts.
    Run(14.f);
    EXPECT_FALSE(mgr->FingerGame);
}

}  // namespace
