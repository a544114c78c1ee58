// The simulated players on the real game: the first hours of the active player hold the
// early pacing gates, runs repeat byte for byte, and a table that breaks the pacing fails.
#include <gtest/gtest.h>

#include <cctype>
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
        // The day's three video spins and its four daily tasks, paid through the claim
        // window, plus the first achievements.
        const auto& last = runs.back().rows.back();
        EXPECT_EQ(last.spins, 3) << "seed " << seed;
        EXPECT_GT(last.claims, 4) << "seed " << seed;
        auto report = nlohmann::json::parse(ReadAll(o.report));
        EXPECT_EQ(report["wheelFree"], 0) << "seed " << seed;
    }
    const auto gates = app::PacingGates::Check(runs);
    EXPECT_TRUE(app::PacingGates::AllPass(gates)) << app::PacingGates::Format(gates);
    for (const char* early :
         {"active: first merge", "active: first boss wave", "active: first boss won",
          "active: longest wait for a new best "
          "defender, first 2 h",
          "active: longest stall", "all: smallest"})
        EXPECT_TRUE(Gate(gates, early).figure) << early << " was not measured";
    // Days-long gates need the full runs of `make balance`.
    EXPECT_FALSE(Gate(gates, "active: days to level 120").figure);
}

TEST_F(Balance, SameSeedPlayerAndStartGiveTheSameTimelineAndState) {
    for (const char* style : {"active", "idle"}) {
        const double length = std::string(style) == "idle" ? 2 * 86400 : 1200;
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

TEST_F(Balance, IdlePlayerIsAwayBetweenVisitsAndCollectsOfflineEarnings) {
    app::Options o = Player("idle", 1, 86400 + 60, "idle");
    ASSERT_EQ(app::RunGame(o), 0);
    const app::TimelineRun run = app::PacingGates::Parse("idle", ReadAll(o.timeline));
    int offline = 0;
    double longestJump = 0;
    for (size_t i = 0; i < run.rows.size(); ++i) {
        if (run.rows[i].event == "offline") offline++;
        if (i) longestJump = std::max(longestJump, run.rows[i].seconds - run.rows[i - 1].seconds);
    }
    // Visits at 0 h, 12 h and 24 h: two returns, each paid.
    EXPECT_EQ(offline, 2);
    EXPECT_GT(longestJump, 11 * 3600);
    EXPECT_GE(run.end(), 86400);
}

TEST_F(Balance, BadPlayerNameOrTimelinePathStopsBeforeTheRun) {
    const char* argv[] = {"ramparts", "--autoplay", "speedy"};
    EXPECT_THROW(app::ParseOptions(3, const_cast<char**>(argv)), app::UsageError);
    app::Options o = Player("active", 1, 60, "blocked");
    o.timeline = (dir / "no-such-folder" / "t.csv").string();
    EXPECT_EQ(app::RunGame(o), 1);
    EXPECT_FALSE(fs::exists(o.report)) << "the game ran";
}

// Bosses a thousand times harder: the first boss is not won in time, and the gate says so.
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
            line = line.substr(0, hp) + "000" + line.substr(hp);  // boss hit points x1000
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
    EXPECT_FALSE(Gate(gates, "active: first boss won").pass) << app::PacingGates::Format(gates);
    EXPECT_TRUE(Gate(gates, "active: first merge").pass);
}

}  // namespace
