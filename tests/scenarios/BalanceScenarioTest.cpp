// The simulated players on the real game: the first hours of the active player hold the
// early pacing gates, videos keep to a day's budget, players are away between their visits,
// runs repeat byte for byte, and a table that breaks the pacing fails.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/PacingGates.h"
#include "game/tables/TableScramble.h"
#include "support/GameRunFixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Balance : public testutil::GameRunFixture {
  protected:
    app::Options Player(const std::string& style, uint64_t seed, double seconds,
                        const std::string& name) const {
        app::Options o = Base(name);
        o.autoplay = style;
        o.ads = "instant";
        o.adsGiven = true;
        o.seed = seed;
        o.dt = 1.0 / 6;  // as `make balance` runs
        o.duration = seconds;
        o.timeline = (dir / (name + ".csv")).string();
        o.report = (dir / (name + ".json")).string();
        return o;
    }
    const app::GateResult& Gate(const std::vector<app::GateResult>& g, const std::string& start) {
        for (const auto& r : g)
            if (r.name.rfind(start, 0) == 0) return r;
        throw std::runtime_error("no gate " + start);
    }
};

TEST_F(Balance, FirstTwoHoursOfActivePlayHoldTheEarlyGatesForEverySeed) {
    std::vector<app::TimelineRun> runs;
    for (uint64_t seed : {1, 2, 3}) {
        app::Options o = Player("active", seed, 2 * 3600, "seed" + std::to_string(seed));
        ASSERT_EQ(app::RunGame(o), 0);
        runs.push_back(app::PacingGates::Parse("active", ReadAll(o.timeline)));
        // The day's three video spins (gem spins come on top) and its four daily tasks,
        // paid through the claim window, plus the first achievements.
        const auto& last = runs.back().rows.back();
        EXPECT_GE(last.spins, 3) << "seed " << seed;
        EXPECT_GT(last.claims, 4) << "seed " << seed;
        auto report = nlohmann::json::parse(ReadAll(o.report));
        EXPECT_EQ(report["wheelFree"], 0) << "seed " << seed;
        // A hundred videos a day, spread over it: two hours take a twelfth and a few more.
        EXPECT_LE(last.videos, std::ceil(100.0 * 2 / 24 + 10)) << "seed " << seed;
        EXPECT_GT(last.videos, 5) << "seed " << seed;
        // Gems are spent as the windows offer them, not kept.
        EXPECT_LT(last.gems, last.gemsEarned / 2) << "seed " << seed;
    }
    const auto gates = app::PacingGates::Check(runs);
    EXPECT_TRUE(app::PacingGates::AllPass(gates)) << app::PacingGates::Format(gates);
    for (const char* early : {"first merge", "first boss wave", "first boss won",
                              "longest wait for a new best defender, first hour", "longest stall",
                              "most videos in one day", "smallest"})
        EXPECT_TRUE(Gate(gates, early).figures.count("active")) << early << " was not measured";
    // Day-long gates need the full runs of `make balance`.
    EXPECT_FALSE(Gate(gates, "hours of play to level 120").figure);
    EXPECT_FALSE(Gate(gates, "level after 24 h of play").figure);
}

// Without videos every video button pays at once and a notice says there was no video; the
// player reads the notice and plays on instead of pressing the same offer again.
TEST_F(Balance, ActivePlayerWithoutVideosPlaysOn) {
    app::Options o = Player("active", 1, 1800, "noads");
    o.ads = "none";
    ASSERT_EQ(app::RunGame(o), 0);
    const app::TimelineRun run = app::PacingGates::Parse("active", ReadAll(o.timeline));
    const auto& last = run.rows.back();
    EXPECT_LE(last.videos, std::ceil(100.0 * 1800 / 86400 + 10));
    EXPECT_GE(last.level, 5);
    EXPECT_GE(last.maxDefender, 10);
    auto report = nlohmann::json::parse(ReadAll(o.report));
    EXPECT_LT(report["analytics"].value("ad_video_noad", 0), 20) << report["analytics"].dump();
}

TEST_F(Balance, SameSeedPlayerAndStartGiveTheSameTimelineAndState) {
    for (const char* style : {"active", "regular", "idle"}) {
        const double length = std::string(style) == "active" ? 1200 : 2 * 86400;
        app::Options a = Player(style, 7, length, std::string(style) + "-a");
        app::Options b = Player(style, 7, length, std::string(style) + "-b");
        ASSERT_EQ(app::RunGame(a), 0);
        ASSERT_EQ(app::RunGame(b), 0);
        const std::string ta = ReadAll(a.timeline);
        EXPECT_GT(ta.size(), 1000u);
        EXPECT_EQ(ta, ReadAll(b.timeline)) << style;
        auto ra = nlohmann::json::parse(ReadAll(a.report));
        auto rb = nlohmann::json::parse(ReadAll(b.report));
        EXPECT_EQ(ra["stateHash"], rb["stateHash"]) << style;
        EXPECT_GT(ra["merges"].get<int>(), 5) << style;
    }
}

// Idle: two visits of a quarter hour a day; regular: three sittings of two to four hours in
// all; casual: four looks of five minutes. Each return is paid, and each day's videos stay
// within that player's budget.
TEST_F(Balance, PlayersAreAwayBetweenVisitsAndCollectOfflineEarnings) {
    struct Case {
        const char* style;
        int returns;  // in the first day and the start of the second
        double minPlay, maxPlay;
        int videos;
    };
    for (const Case& c : {Case{"idle", 2, 1800, 1800, 12}, Case{"regular", 3, 7200, 14400, 40},
                          Case{"casual", 4, 1200, 1200, 5}}) {
        app::Options o = Player(c.style, 1, 86400 + 60, c.style);
        ASSERT_EQ(app::RunGame(o), 0);
        const app::TimelineRun run = app::PacingGates::Parse(c.style, ReadAll(o.timeline));
        int offline = 0, returns = 0;
        double playedDayOne = 0;
        for (size_t i = 0; i < run.rows.size(); ++i) {
            const auto& row = run.rows[i];
            if (row.event == "offline") offline++;
            if (i && row.seconds - run.rows[i - 1].seconds > 3600) returns++;
            if (row.seconds >= 86400) continue;
            playedDayOne = row.played;
            EXPECT_LE(row.videos, c.videos) << c.style;
        }
        EXPECT_EQ(returns, c.returns) << c.style;
        EXPECT_EQ(offline, c.returns) << c.style;
        EXPECT_GE(playedDayOne, c.minPlay - 60) << c.style;
        EXPECT_LE(playedDayOne, c.maxPlay + 60) << c.style;
        EXPECT_GE(run.end(), 86400);
    }
}

TEST_F(Balance, BadPlayerNameOrTimelinePathStopsBeforeTheRun) {
    const char* argv[] = {"ramparts", "--autoplay", "speedy"};
    EXPECT_THROW(app::ParseOptions(3, const_cast<char**>(argv)), app::UsageError);
    app::Options o = Player("active", 1, 60, "blocked");
    o.timeline = (dir / "no-such-folder" / "t.csv").string();
    EXPECT_EQ(app::RunGame(o), 1);
    EXPECT_FALSE(fs::exists(o.report)) << "the game ran";
}

// Bosses a million times harder: the first boss is not won in time, and the gate says so.
TEST_F(Balance, ATableThatBreaksThePacingFailsAGate) {
    const fs::path root = dir / "assets";
    fs::create_directories(root / "generated");
    // A copy, not links: resources must resolve inside their own root.
    fs::copy(RAMPARTS_SOURCE_ASSETS, root, fs::copy_options::recursive);
    fs::copy(fs::path(RAMPARTS_BUILD_ASSETS) / "Metas", root / "generated" / "Metas");
    std::istringstream csv(ReadAll(fs::path(RAMPARTS_SOURCE_ASSETS) / "tables" / "enemy.csv"));
    std::string line, broken;
    while (std::getline(csv, line)) {
        const bool row = !line.empty() && std::isdigit((unsigned char)line[0]);
        if (row && std::stoi(line) > 1000) {
            const size_t hp = line.find(',', 5);
            line = line.substr(0, hp) + "000000" + line.substr(hp);  // boss hit points x10^6
        }
        broken += line + "\n";
    }
    fs::remove(root / "generated" / "Metas" / "enemy.txt");
    std::ofstream(root / "generated" / "Metas" / "enemy.txt", std::ios::binary)
        << TableScramble::simplecode(broken);

    // Its own process: the asset folders are read once per run of the program.
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "ramparts";
    const fs::path timeline = dir / "broken.csv";
    const std::string cmd =
        "RAMPARTS_ASSETS='" + root.string() + "' '" + game.string() + "' --headless --data-dir '" +
        (dir / "broken").string() +
        "' --start-time 1766400000 --autoplay active --ads instant --dt 0.1666667"
        " --duration 600 --timeline '" +
        timeline.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto gates =
        app::PacingGates::Check({app::PacingGates::Parse("active", ReadAll(timeline))});
    EXPECT_FALSE(app::PacingGates::AllPass(gates));
    EXPECT_FALSE(Gate(gates, "first boss won").pass) << app::PacingGates::Format(gates);
    EXPECT_TRUE(Gate(gates, "first merge").pass);
}

}  // namespace
