/*
 * Checks how the player's place among the rivals is computed and how the leaderboard window shows
 * it. Tests set level, wave and best defender, have the place recomputed, then open the window and
 * read its row data or the row objects. The recomputation must come before opening, and the list
 * needs a frame or more to bind its rows. The stored place counts from 0 while the texts count
 * from 1. A last test loads an altered rival table to see that progress stays within its bar.
 */
#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvent.h"
#include "game/progression/LeaderBoardItem.h"
#include "game/progression/LeaderBoardWindow.h"
#include "game/ui/ScrollViewTool.h"
#include "support/TableFixture.h"

using namespace questtest;

namespace {

struct BoardFixture : QuestFixture {
    // The place of the strongest preset: every rival passed.
    void Strongest() {
        // Sets only what the place is computed from; the tests call PlayerRanking afterwards to
        // store the place itself.
        GameData::setLevel(120);
        GameData::setWave(1);
        GameData::setMaxDefenderId(120);
    }
    // The rows the list has bound, by position.
    std::map<int, LeaderBoardItem*> Bound(LeaderBoardWindow& w) {
        // Keyed by the position the row says it holds. Empty handles and rows not yet set up are
        // left out, so test for a position with count first: the index operator would insert a
        // null row.
        std::map<int, LeaderBoardItem*> rows;
        for (auto& [index, h] : w.sr->items)
            if (eng::GameObject* go = h.Get())
                if (auto* item = go->GetComponent<ScrollViewItem>(); item && item->inited)
                    rows[item->index] = go->GetComponent<LeaderBoardItem>();
        return rows;
    }
};

}  // namespace

TEST_F(BoardFixture, WithNoRivalPassedThePlaceComesFromTheFormulaAndOnlyThePinnedRowIsThePlayers) {
    // The formula gives varying results from call to call, so one reading would prove little; each
    // of twenty must stay within the range.
    for (int i = 0; i < 20; ++i) {
        const int rank = GameData::GetRefreshUserOrder();
        EXPECT_GE(rank, 3238);
        EXPECT_LE(rank, 3245);
    }
    LeaderBoardWindow* w = LeaderBoardWindow::Show();
    Frames(2);
    for (const auto& v : w->views()) EXPECT_FALSE(v.player);
    EXPECT_EQ(TextOf(w->tex), std::to_string(GameData::UserOrder() + 1));
    // The player has no row in the list here, so the window has no row number to keep up to date.
    EXPECT_EQ(w->orderText.Get(), nullptr);
}

TEST_F(BoardFixture, ThePlaceIsTheBestRowEarnedAndTheRivalsBelowMoveDownOne) {
    // Level 50 wave 3 with a level-60 defender: the first row (strongest first) the player
    // matches on all three counts.
    GameData::setLevel(50);
    GameData::setWave(3);
    GameData::setMaxDefenderId(60);
    GameData::PlayerRanking();
    const int order = GameData::UserOrder();
    int expected = -1;
    // Works the place out again, independently of the game's code. The wave counts only when
    // levels are equal: level 50 wave 3 passes 49-9 and 50-3 but not 50-4. The rival's defender
    // level must also be no higher than 60. The rows run strongest first, so the first match is
    // the best place.
    for (const auto& [id, r] : MetaManager::leaderBoardMetas())
        if ((50 > r.Check || (50 == r.Check && 3 >= r.Checkpoint)) && 60 >= r.UserLv) {
            expected = id;
            break;
        }
    // Must be above 0, since the row before the player's is read below.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(order, expected);

    LeaderBoardWindow* w = LeaderBoardWindow::Show();
    Frames(1);
    const auto& views = w->views();
    EXPECT_TRUE(views[size_t(order)].player);
    // The player is inserted at the place earned. With place 20, rival 19 stays in row 19 and
    // rival 20 moves to row 21.
    EXPECT_EQ(views[size_t(order) - 1].name, MetaManager::leaderBoardMetas().at(order - 1).Name);
    EXPECT_EQ(views[size_t(order) + 1].name, MetaManager::leaderBoardMetas().at(order).Name);
    // There are as many rows as rivals although the player takes one, so the last rival drops off
    // the end.
    EXPECT_EQ(views.size(), MetaManager::leaderBoardMetas().size());
}

TEST_F(BoardFixture, BeatingABossKeepsTheRivalsPassedWithAHigherWave) {
    // Level 103 wave 5 passes rivals at level 103 wave 5 or below; level 104 wave 1 must
    // still pass them.
    GameData::setMaxDefenderId(105);
    GameData::setLevel(103);
    GameData::setWave(5);
    const int before = GameData::GetRefreshUserOrder();
    GameData::setLevel(104);
    GameData::setWave(1);
    const int after = GameData::GetRefreshUserOrder();
    // Shows that the place comes from rivals actually passed, not from the formula, which gives
    // places in the thousands.
    EXPECT_LT(before, 50);
    EXPECT_LE(after, before);
}

TEST_F(BoardFixture, TheRankNeverGetsWorseAsLevelWaveOrBestDefenderRise) {
    const auto& levels = MetaManager::levelMetas();
    const int rivals = int(MetaManager::leaderBoardMetas().size());
    // rank[best][n]: the rank at the n-th wave of the game, with that best defender.
    std::vector<std::vector<int>> rank(121);
    // Names each step for the failure messages. It is filled only for the first defender, because
    // every defender goes through the same waves in the same order.
    std::vector<std::string> where;
    for (int best = 1; best <= 120; ++best) {
        GameData::setMaxDefenderId(best);
        for (int level = 1; level <= 120; ++level) {
            const LevelMeta* first = levels.find(LevelMeta::getId(level, 1));
            ASSERT_NE(first, nullptr) << level;
            // The number of waves is read from the level's first row, so levels may differ in
            // length.
            for (int wave = 1; wave <= first->waveCount; ++wave) {
                GameData::setLevel(level);
                GameData::setWave(wave);
                rank[size_t(best)].push_back(GameData::GetRefreshUserOrder());
                if (best == 1) where.push_back(std::to_string(level) + "-" + std::to_string(wave));
            }
        }
    }
    // Below every rival the formula wobbles by design; among them, more never ranks worse.
    auto worse = [&](int a, int b) { return a <= rivals && b <= rivals && b > a; };
    for (int best = 1; best <= 120; ++best)
        for (size_t n = 0; n < where.size(); ++n) {
            const int r = rank[size_t(best)][n];
            // The first wave has no predecessor. Elsewhere the step before may belong to the
            // previous level: 2-1 is compared with the last wave of level 1.
            if (n > 0) {
                EXPECT_FALSE(worse(rank[size_t(best)][n - 1], r)) << best << " at " << where[n];
            }
            // The same wave is compared with the next weaker defender, so each of the two
            // directions is checked on its own.
            if (best > 1) {
                EXPECT_FALSE(worse(rank[size_t(best) - 1][n], r)) << best << " at " << where[n];
            }
        }
    // The last entry is the final wave of level 120 with defender 120. First place is 1 in this
    // result, while UserOrder stores it as 0.
    EXPECT_EQ(rank[120].back(), 1);
    // The formula places a player who passed no rival below all of them, at any level.
    GameData::setMaxDefenderId(0);
    GameData::setLevel(120);
    EXPECT_GT(GameData::GetRefreshUserOrder(), rivals);
}

TEST_F(BoardFixture, AtTheLastDefenderLevelNoProgressTowardANextLevelShows) {
    Strongest();
    GameData::PlayerRanking();
    LeaderBoardWindow* w = LeaderBoardWindow::Show();
    Frames(2);
    auto rows = Bound(*w);
    ASSERT_TRUE(rows.count(0) && rows.count(1));
    // The player and the leading rival stand at level 120.
    ASSERT_EQ(MetaManager::leaderBoardMetas().at(0).UserLv, 120);
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        EXPECT_TRUE(w->views()[size_t(pos)].atTop);
        EXPECT_FALSE(rows[pos]->UpLvText->gameObject().activeSelf());
        // The bar's parent is checked, so the whole bar must be hidden and not just its filled
        // part.
        EXPECT_FALSE(rows[pos]->LinePro->transform().parent()->gameObject().activeSelf());
    }
    // The first rival below level 120 still shows the level it works toward.
    int below = 0;
    while (MetaManager::leaderBoardMetas().at(below).UserLv >= 120) ++below;
    const int lv = MetaManager::leaderBoardMetas().at(below).UserLv;
    // The player leads the list, so rival k stands in row k + 1.
    ASSERT_TRUE(rows.count(below + 1));
    LeaderBoardItem& row = *rows[below + 1];
    EXPECT_TRUE(row.UpLvText->gameObject().activeSelf());
    // A rival at level 119, for example, must show 120 as the level ahead.
    EXPECT_NE(TextOf(row.UpLvText).find(std::to_string(lv + 1)), std::string::npos);
    EXPECT_TRUE(row.LinePro->transform().parent()->gameObject().activeSelf());
}

TEST_F(BoardFixture, TheStrongestPlayerIsFirstWithTheFirstMedal) {
    Strongest();
    GameData::PlayerRanking();
    ASSERT_EQ(GameData::UserOrder(), 0);
    LeaderBoardWindow* w = LeaderBoardWindow::Show();
    Frames(2);
    auto rows = Bound(*w);
    ASSERT_TRUE(rows.count(0) && rows.count(1) && rows.count(3));
    LeaderBoardItem& first = *rows[0];
    EXPECT_TRUE(first.OrderIcon->gameObject().activeSelf());
    EXPECT_FALSE(first.OrderText->gameObject().activeSelf());
    EXPECT_EQ(first.OrderIcon->sprite, "DynamicUI/phb_jp1");
    EXPECT_EQ(first.ItemBG->sprite, "DynamicUI/phb_d2");
    EXPECT_EQ(TextOf(first.Name), GameData::GetUserName());
    // The window keeps hold of the player's row number even while a medal hides it, so that a
    // later recomputation can rewrite it.
    EXPECT_EQ(w->orderText.Get(), first.OrderText.Get());
    // Rival 0 is shown second.
    EXPECT_EQ(TextOf(rows[1]->Name), MetaManager::leaderBoardMetas().at(0).Name);
    EXPECT_EQ(rows[1]->OrderIcon->sprite, "DynamicUI/phb_jp2");
    // Position 3 is fourth place, which has a number and no medal.
    EXPECT_EQ(TextOf(rows[3]->OrderText), "4");
    EXPECT_FALSE(rows[3]->OrderIcon->gameObject().activeSelf());
    EXPECT_EQ(rows[3]->CheckPoint_BG->sprite, "DynamicUI/phb_bg4");
}

TEST_F(BoardFixture, PercentagesAreClampedAndThePinnedRowStopsAt99) {
    // The position comes first and the rival second: rival 0 drawn at position 5 still carries its
    // own name.
    auto rival = LeaderBoardWindow::RivalView(5, 0);
    EXPECT_EQ(rival.name, MetaManager::leaderBoardMetas().at(0).Name);
    // Every defender of the board at the best level: well past 100 %.
    GameData::setMaxDefenderId(3);
    for (int i = 0; i < 5; ++i) GameData::setGridDefenderId(i, 3);
    // The second argument is the upper limit. The same defenders give 100% in the list and 99% in
    // the pinned row, and the fill stops at the same limit.
    const auto listed = LeaderBoardWindow::PlayerView(10, 100, 1, 1);
    const auto pinned =
        LeaderBoardWindow::PlayerView(10, LeaderBoardWindow::PinnedPercentCap, 1, 1);
    EXPECT_EQ(listed.percent, "100%");
    EXPECT_FLOAT_EQ(listed.fill, 1.f);
    EXPECT_EQ(pinned.percent, "99%");
    EXPECT_FLOAT_EQ(pinned.fill, 0.99f);
}

TEST_F(BoardFixture, ARecomputationWhileOpenRewritesOnlyTheRankTexts) {
    Strongest();
    GameData::PlayerRanking();
    LeaderBoardWindow* w = LeaderBoardWindow::Show();
    Frames(2);
    // The player falls far down while the window is open, which separates rewriting the texts from
    // rebuilding the list.
    GameData::setMaxDefenderId(1);
    GameData::setLevel(1);
    GameData::PlayerRanking();
    const std::string rank = std::to_string(GameData::UserOrder() + 1);
    EXPECT_EQ(TextOf(w->tex), rank);
    ASSERT_NE(w->orderText.Get(), nullptr);
    // The row bound at opening keeps its place in the list and only its number changes.
    EXPECT_EQ(w->orderText->text, rank);
    // Copied now, because the window must no longer be used once it has closed.
    const std::string windowName = w->wndName;
    ASSERT_FALSE(windowName.empty());
    w->CloseAnimDefault();
    Frames(30);
    EXPECT_EQ(LeaderBoardWindow::Instance(), nullptr);
    // The closed window left no handler behind: nothing is registered under its name.
    EXPECT_FALSE(GameEvent::Unregister(GameEvent::EvnetKey::RefreshLeaderBoard, windowName));
    // Expects nothing in particular: recomputing with the window gone simply has to run through.
    GameData::PlayerRanking();
}

namespace {
// Separate from the board tests because the table has to be altered before the game's data is
// loaded.
struct RivalRowFixture : TableFixture {};
}  // namespace

TEST_F(RivalRowFixture, ARivalsProgressOutsideZeroToAHundredShowsAtTheNearerEnd) {
    // A hand-edited table the start-up check would refuse still draws a sane bar.
    std::string table = Source("leaderBoard");
    // The leading line break ties the match to the start of a row. If the shipped row ever
    // changes, the assertion below stops the test instead of letting it check an unaltered table.
    const std::string row = "\n0,120,NikoKeep,120,1,16,3";
    const size_t at = table.find(row);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, row.size(), "\n0,120,NikoKeep,120,1,150,3");
    // The comma after the 1 keeps rows such as 10 or 11 from matching.
    const std::string low = "\n1,";
    const size_t second = table.find(low, at + 1);
    ASSERT_NE(second, std::string::npos);
    const size_t end = table.find('\n', second + 1);
    std::string line = table.substr(second + 1, end - second - 1);
    // Its Progres column (the sixth) becomes negative.
    size_t comma = 0;
    // Each pass moves to just after the next comma, so five passes stop at the start of the sixth
    // column. In "1,120,X,120,1,15,3" the stops are 2, 6, 8, 12 and 14, and the next comma, at 16,
    // ends the value being replaced.
    for (int i = 0; i < 5; ++i) comma = line.find(',', comma) + 1;
    line.replace(comma, line.find(',', comma) - comma, "-20");
    table.replace(second + 1, end - second - 1, line);
    // The altered table must be in place before Init, which loads it.
    Ship("leaderBoard", table);
    SelectEnglish();
    MetaManager::Init();
    // The 150 is loaded as written, so the limiting seen below happens when the row is drawn.
    ASSERT_EQ(MetaManager::leaderBoardMetas().find(0)->Progres, 150);
    const auto high = LeaderBoardWindow::RivalView(0, 0);
    EXPECT_EQ(high.percent, "100%");
    EXPECT_FLOAT_EQ(high.fill, 1.f);
    const auto below = LeaderBoardWindow::RivalView(1, 1);
    EXPECT_EQ(below.percent, "0%");
    EXPECT_FLOAT_EQ(below.fill, 0.f);
}
