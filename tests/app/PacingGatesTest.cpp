// The pacing gates on small hand-made timelines: figures are measured in play time (time
// away left out), per player, and the 8-hour return, the videos of a day and the model's
// agreement come out as their definitions say.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/PacingGates.h"
#include "app/Timeline.h"

namespace {

struct R {
    double seconds, played;
    int level = 1, best = 1, gems = 0, videos = 0;
    double earned = 0;
    long long gemsEarned = 0;
    double paid = 0;
    std::string event;
};

std::string Csv(const std::vector<R>& rows) {
    std::string s = std::string(app::Timeline::kHeader) + "\n";
    for (const R& r : rows)
        s += fmt::format("{:.1f},{},1,{},3.000,{},0,0,{},0,0,{:.1f},{:.4e},{},{:.4e},{}\n",
                         r.seconds, r.level, r.best, r.gems, r.videos, r.played, r.earned,
                         r.gemsEarned, r.paid, r.event);
    return s;
}

const app::GateResult& Gate(const std::vector<app::GateResult>& g, const std::string& start) {
    for (const auto& r : g)
        if (r.name.rfind(start, 0) == 0) return r;
    throw std::runtime_error("no gate " + start);
}

TEST(PacingGates, TimeAwayIsNotAStallAndAReturnIsWeighedAgainstTheIncomeBefore) {
    // Twenty minutes of play, then 10 hours away, then the offline collection and 30 more
    // minutes of play with the next new best at their end.
    const double away = 10 * 3600;
    const std::vector<R> rows = {
        {0, 0, 1, 1, 0, 0, 0, 0, 0, ""},
        {600, 600, 1, 40, 0, 0, 1000, 0, 0, "best"},
        {900, 900, 1, 40, 0, 0, 1600, 0, 0, ""},
        {1200, 1200, 1, 40, 0, 0, 2200, 0, 0, ""},  // 1200 coins in the last 10 minutes
        {1210 + away, 1210, 1, 40, 0, 0, 2200, 0, 3000, "offline"},
        {1260 + away, 1260, 1, 40, 0, 0, 5200, 0, 3000, ""},
        {3000 + away, 3000, 2, 41, 0, 0, 9000, 0, 3000, "best"},
        {3600 + away, 3600, 2, 41, 0, 0, 9500, 0, 3000, "end"},
    };
    const auto gates = app::PacingGates::Check({app::PacingGates::Parse("idle", Csv(rows))});
    // 3000 coins against 120 a minute: 25 minutes of that play.
    const auto& late = Gate(gates, "8-hour return, best defender 40 or more");
    ASSERT_TRUE(late.figures.count("idle"));
    EXPECT_NEAR(late.figures.at("idle"), 25, 1e-9);
    EXPECT_TRUE(late.pass);
    EXPECT_FALSE(Gate(gates, "8-hour return, best defender below 40").figure);
    // The longest stretch without a new best is the 40 minutes of play around the absence,
    // not the ten hours away.
    const auto& stall = Gate(gates, "longest stall");
    EXPECT_NEAR(stall.figures.at("idle"), 40, 1e-9);
    EXPECT_TRUE(stall.pass);
    // Only idle ran: the active player's gates are not measured and do not fail.
    EXPECT_FALSE(Gate(gates, "first merge").figure);
    EXPECT_TRUE(Gate(gates, "first merge").pass);
}

TEST(PacingGates, VideosCountPerDayAndTheModelIsComparedAtFourLevels) {
    std::vector<R> rows = {{0, 0, 1, 1, 0, 0, 0, 0, 0, ""}};
    // 90 videos on the first day and 80 on the second: no day above 100.
    rows.push_back({86000, 86000, 30, 30, 0, 90, 0, 0, 0, "won"});
    rows.push_back({86500, 86500, 60, 60, 0, 100, 0, 0, 0, "won"});
    rows.push_back({119000, 119000, 90, 90, 0, 150, 0, 0, 0, "won"});
    rows.push_back({172000, 172000, 120, 120, 0, 170, 0, 0, 0, "won"});
    const app::ModelCurve model =
        app::PacingGates::ParseModel("# model\n30 86000\n60 86500\n90 100000\n120 172000\n");
    const auto gates =
        app::PacingGates::Check({app::PacingGates::Parse("active", Csv(rows))}, model);
    EXPECT_EQ(Gate(gates, "most videos in one day").figures.at("active"), 90);
    // Level 90 came 19 % later than the model said: within the limit of 20.
    const auto& m = Gate(gates, "model against the game");
    EXPECT_NEAR(m.figures.at("active"), 19, 1e-9);
    EXPECT_TRUE(m.pass);
    EXPECT_NEAR(Gate(gates, "hours of play to level 120").figures.at("active"), 172000 / 3600.0,
                1e-9);
    // A model that misses a level compared cannot be passed.
    const auto without = app::PacingGates::Check({app::PacingGates::Parse("active", Csv(rows))},
                                                 app::PacingGates::ParseModel("30 86000\n"));
    EXPECT_FALSE(Gate(without, "model against the game").pass);
}

TEST(PacingGates, UnreadableLinesAreNamed) {
    std::string csv = Csv({{0, 0, 1, 1, 0, 0, 0, 0, 0, ""}});
    csv += "12,not,a,row\n";
    try {
        app::PacingGates::Parse("active", csv);
        FAIL() << "accepted a bad row";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(app::PacingGates::ParseModel("30 soon\n"), std::runtime_error);
}

}  // namespace
