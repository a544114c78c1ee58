// Whole-game runs, headless, from the command line options to the report.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/DataCheck.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/resources/Resources.h"
#include "support/GameRunFixture.h"
#include "support/ResourceRootsBack.h"

namespace fs = std::filesystem;

namespace {

using Scenario = testutil::GameRunFixture;

// Both runs use the same data folder, so the second is a restart on the save the first one left.
// Gems go from 0 to 20 between them, which puts the daily gift later than frame 10 of the first
// run.
TEST_F(Scenario, FreshStartOpensTheMainScreenWithNewPlayerProgress) {
    // Ten frames in: a new player's progress, the start screen still up.
    app::Options o = Base();
    // At 60 frames a second this is about 0.17 s, far short of the start screen's 2.5 s.
    o.frames = 10;
    ASSERT_EQ(app::RunGame(o), 0);
    auto r = Report();
    EXPECT_EQ(r["frames"], 10);
    EXPECT_EQ(r["openWindows"].back(), "PreloadWindow");
    EXPECT_EQ(r["coins"], "2000");
    EXPECT_EQ(r["gems"], 0);
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["wave"], 1);
    EXPECT_EQ(r["maxLevelId"], 101);
    EXPECT_EQ(r["maxDefenderId"], 1);
    EXPECT_EQ(r["noviceGuideId"], 1);
    EXPECT_EQ(r["grid"], nlohmann::json({0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(r["errorsLogged"], 0);

    // The bar takes 2.5 s: at 200 frames the main screen is open and the day's gems given.
    o.frames = 200;
    ASSERT_EQ(app::RunGame(o), 0);
    r = Report();
    // The offline window may still be waiting, unseen, above it; a new player's tutorial
    // lies over the main screen.
    const auto& open = r["openWindows"];
    EXPECT_NE(std::find(open.begin(), open.end(), "GameMainWindow"), open.end()) << open;
    EXPECT_NE(std::find(open.begin(), open.end(), "NoviceGuideWindow"), open.end()) << open;
    EXPECT_EQ(r["gems"], 20);
    EXPECT_EQ(r["errorsLogged"], 0);
}

// The reminder scheduled at a quit is cancelled when the game starts again, not only when it
// comes back from the background.
TEST_F(Scenario, TheNextStartCancelsTheReminderOfTheLastQuit) {
    app::Options o = Base();
    o.frames = 30;
    ASSERT_EQ(app::RunGame(o), 0);
    // The options are unchanged, so this is a second start on the same data folder. Each run lasts
    // 30 frames, or 0.5 s, and ends while the start screen is still up, so the cancel cannot
    // depend on reaching the main screen.
    ASSERT_EQ(app::RunGame(o), 0);
    // Read only after both runs: the file must hold the lines of both in order, so a second start
    // that skipped its cancel would leave three entries instead of four.
    std::ifstream in(dir / "data" / "notifications.jsonl");
    std::vector<std::string> actions;
    for (std::string line; std::getline(in, line);)
        actions.push_back(nlohmann::json::parse(line)["action"]);
    // Each start cancels, each quit schedules.
    EXPECT_EQ(actions,
              (std::vector<std::string>{"cancelAll", "schedule", "cancelAll", "schedule"}));
}

TEST_F(Scenario, PresetProgressSurvivesARestartAndTheSaveIsUnreadable) {
    app::Options o = Base();
    o.frames = 5;
    o.preset =
        Write("preset.json", R"({"coins": "123456789012345678901234567890", "gems": 40, "level": 3,
                                        "grid": [2, 1, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1], "maxDefenderId": 2,
                                        "noviceGuideId": 8})");
    ASSERT_EQ(app::RunGame(o), 0);
    // Without this the second start would apply the preset again, and the checks below would pass
    // even if nothing had been saved.
    o.preset.clear();
    ASSERT_EQ(app::RunGame(o), 0);
    auto r = Report();
    // Thirty digits are far beyond 64 bits (about 1.8e19), so the amount travels as a string in
    // both preset and report. A JSON number would lose its low digits.
    EXPECT_EQ(r["coins"], "123456789012345678901234567890");
    EXPECT_EQ(r["gems"], 40);
    EXPECT_EQ(r["level"], 3);
    EXPECT_EQ(r["grid"][0], 2);
    // A new player has -1 in this cell, so a 0 here can only have come from the saved preset grid.
    EXPECT_EQ(r["grid"][5], 0);
    EXPECT_EQ(r["noviceGuideId"], 8);

    // No key or value of the save is readable text.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The table's name is taken from SQLite's own schema list, so the test need not know it.
    // Column 1 of sqlite_master is the name.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT * FROM sqlite_master WHERE type='table'", -1, &st, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Copied into a string at once, because SQLite's text pointer dies when the statement is
    // stepped or finalized.
    std::string table = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    // The name goes in double quotes so that SQLite reads it as an identifier whatever characters
    // it has.
    ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &st, nullptr),
              SQLITE_OK);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string value = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (key == "UserLanguageSet") continue;  // the one plain setting
        rows++;
        EXPECT_EQ(key.find("SAVEKEY"), std::string::npos) << key;
        // These are the leading digits of the preset's coins, so a balance stored as plain text
        // would be found here.
        EXPECT_EQ(value.find("123456789"), std::string::npos) << value;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Guards the loop above: with an empty table its checks would never run and the test would
    // prove nothing.
    EXPECT_GT(rows, 5);
}

TEST_F(Scenario, SameSeedScriptAndStartTimeGiveTheSameRun) {
    std::string script = Write("s.txt", "0.5 tap 200 300\n1.0 click btnNothing\n2.0 screenshot " +
                                            (dir / "mid.png").string() + "\n2.5 quit\n");
    std::string reports[2], shots[2];
    for (int i = 0; i < 2; ++i) {
        // Each pass has its own data folder. With a shared one the second run would start from the
        // first one's save and could not be expected to match.
        app::Options o = Base("data" + std::to_string(i));
        o.seed = 42;
        o.script = script;
        o.screenshot = (dir / ("end" + std::to_string(i) + ".png")).string();
        ASSERT_EQ(app::RunGame(o), 0);
        // Both files are read before the next pass starts, so a later run cannot replace them
        // first. The picture is opened as binary to compare its exact bytes.
        std::ifstream r(o.report), s(o.screenshot, std::ios::binary);
        reports[i].assign(std::istreambuf_iterator<char>(r), {});
        shots[i].assign(std::istreambuf_iterator<char>(s), {});
    }
    EXPECT_EQ(reports[0], reports[1]);
    // Two unreadable pictures would both give empty strings and compare equal, so one must be
    // shown to have content.
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
    EXPECT_TRUE(fs::exists(dir / "mid.png"));
}

TEST_F(Scenario, FirstStartLanguageIsKeptOnLaterStarts) {
    struct Case {
        const char* first;
        const char* later;
        const char* expected;
    } cases[] = {{"ChineseTraditional", "English", "cn"},
                 {"Dutch", "ChineseSimplified", "en"},
                 {"Spanish", "English", "es"},
                 {"French", "German", "fr"},
                 {"German", "Korean", "de"},
                 {"Portuguese", "Russian", "pt"},
                 {"Russian", "Japanese", "ru"},
                 {"Japanese", "Spanish", "ja"},
                 {"Korean", "French", "ko"}};
    for (const auto& c : cases) {
        // A folder for each case makes the first run a true first start. The second run reuses it
        // with another system language: for ChineseTraditional then English, reading the system
        // again would give "en" instead of the kept "cn". Dutch shows the fallback to English.
        app::Options o = Base(std::string("lang-") + c.first);
        o.frames = 3;
        o.systemLanguage = c.first;
        ASSERT_EQ(app::RunGame(o), 0);
        EXPECT_EQ(Report()["language"], c.expected) << c.first;
        o.systemLanguage = c.later;
        ASSERT_EQ(app::RunGame(o), 0);
        EXPECT_EQ(Report()["language"], c.expected) << c.first << " then " << c.later;
    }
}

TEST_F(Scenario, BadInputGivesClearExitCodes) {
    app::Options o = Base();
    o.frames = 3;
    // The bad line is due at 0.2 s but the run is only 3 frames, or 0.05 s, long. Exit code 2
    // therefore shows that the script is checked as a whole, not line by line as its times come.
    o.script = Write("bad.txt", "0.1 tap 1 2\n0.2 jump high\n");
    EXPECT_EQ(app::RunGame(o), 2);

    // A data folder that cannot be made (its parent is a file).
    app::Options blocked = Base();
    blocked.frames = 3;
    // Write returns the path of a regular file, and no folder can be made beneath one.
    blocked.dataDir = Write("plainfile", "x") + "/save";
    EXPECT_EQ(app::RunGame(blocked), 1);

    // Presets outside the game's bounds are refused before anything is written.
    for (const char* bad :
         {R"({"grid": [1, 2]})", R"({"coins": "-5"})", R"({"coins": -5})",
          R"({"gems": 4294967296})", R"({"gems": -1})", R"({"maxDefenderId": 0})",
          R"({"maxDefenderId": 121})", R"({"buyDefenderNum": {"1": 2147483647}})",
          R"({"buyDefenderNum": {"1": -5}})", R"({"defenderNum": {"0": 1}})",
          R"({"level": 1, "lootSeconds": -1})", R"({"gems": 18446744073709551615})"}) {
        // The large values catch narrowing: 4294967296 is 2^32 and would become 0 in 32 bits,
        // while 18446744073709551615 is 2^64 - 1 and would become -1 as a signed 64-bit number.
        app::Options preset = Base();
        preset.frames = 3;
        preset.preset = Write("p.json", bad);
        EXPECT_EQ(app::RunGame(preset), 2) << bad;
    }
}

TEST_F(Scenario, APresetTakesEveryListedField) {
    app::Options o = Base();
    o.frames = 3;
    o.preset =
        Write("p.json", R"({"coins": 5000, "gems": 2147483647, "level": 2, "maxDefenderId": 6,
        "noviceGuideId": -1, "grid": [1, 2, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1],
        "defenderNum": {"1": 1, "2": 1}, "buyDefenderNum": {"1": 10000}, "lootSeconds": 600})");
    // For defenderNum, buyDefenderNum and lootSeconds this exit code is the only check: a refused
    // preset gives 2. The gems are the largest signed 32-bit value, which is still accepted.
    ASSERT_EQ(app::RunGame(o), 0);
    auto r = Report();
    EXPECT_EQ(r["coins"], "5000");
    EXPECT_EQ(r["gems"], 2147483647);
    EXPECT_EQ(r["level"], 2);
    EXPECT_EQ(r["maxDefenderId"], 6);
}

TEST_F(Scenario, ADamagedSaveIsKeptAsideAndTheGameStartsFresh) {
    fs::create_directories(dir / "data");
    Write("data/prefs.sqlite", "this is not a database, but somebody's precious bytes");
    app::Options o = Base();
    o.frames = 3;
    ASSERT_EQ(app::RunGame(o), 0);
    EXPECT_EQ(Report()["coins"], "2000");
    // The end of the kept file's name varies, so it is found by its prefix. Exactly one copy must
    // exist, with its bytes unchanged.
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) {
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "this is not a database, but somebody's precious bytes");
            kept++;
        }
    EXPECT_EQ(kept, 1);
}

TEST_F(Scenario, StartAndCheckDataRefuseTheSameShippedData) {
    // A folder in front of the shipped assets: an empty level table, then settings without
    // the store's pass phrase. --check-data rejects each, and the game does not start.
    testutil::ResourceRootsBack restore;
    // The resource roots are shared by the whole process, so the old list is held before SetRoots
    // replaces it. Only a copy is edited, and the override goes first because earlier roots win.
    std::vector<std::string> roots = restore.saved;
    roots.insert(roots.begin(), (dir / "override").string());
    eng::Resources::SetRoots(roots);
    fs::create_directories(dir / "override/Metas");
    Write("override/Metas/level.txt", "");
    app::Options o = Base();
    o.frames = 3;
    EXPECT_EQ(app::CheckData(), 1);
    EXPECT_EQ(app::RunGame(o), 1);
    // Removing the override brings the shipped table back into view, so the next refusal can only
    // be due to the settings.
    fs::remove(dir / "override/Metas/level.txt");
    Write("override/settings.ini", "[tables]\nkey = Rmp4Tb1e\n");
    EXPECT_EQ(app::CheckData(), 1);
    EXPECT_EQ(app::RunGame(o), 1);
    fs::remove(dir / "override/settings.ini");
    // The control: with the override folder holding no files the same options start, so the
    // refusals came from the bad files and not from the extra root.
    EXPECT_EQ(app::RunGame(o), 0);

    // A translation that lost a key and a placeholder: named by the check, and no start.
    fs::create_directories(dir / "override/lang");
    std::string text = *eng::Resources::LoadText("lang/ja", {".txt"});
    const size_t lost = text.find("NoCoin =");
    // Erases up to the line break but not the break itself, leaving a blank line. The search for
    // the second key comes afterwards, so its offset fits the shortened text.
    text.erase(lost, text.find('\n', lost) - lost);
    const size_t coins = text.find("{0}", text.find("CoinAdTip ="));
    text.replace(coins, 3, "{1}");
    Write("override/lang/ja.txt", text);
    std::ostringstream out;
    EXPECT_EQ(app::RunDataChecks(out, app::DataCheckDepth::Rules), 1);
    EXPECT_NE(out.str().find("ja: missing key 'NoCoin'"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("ja: key 'CoinAdTip' has placeholders '{1}' where en has '{0}'"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(app::RunGame(o), 1);
}

TEST_F(Scenario, ADurationEndsAHeadlessRunWithoutAScript) {
    // Neither a script nor a simulated player: the run lasts the duration, not 600 frames.
    app::Options o = Base();
    // 200 s is 12000 frames, well past the default 600. The run should stop on the first frame at
    // or after the duration; the upper bound of one and a half frames leaves room for rounding.
    o.duration = 200;
    ASSERT_EQ(app::RunGame(o), 0);
    const auto r = Report();
    EXPECT_GE(r["simSeconds"].get<double>(), 200.0);
    EXPECT_LT(r["simSeconds"].get<double>(), 200.0 + 1.5 / 60);
    // A script that ends early does not end the run either.
    o.script = Write("early.txt", "1.0 back\n");
    // Longer than the 10 s that 600 frames take, so neither the script's end nor the default
    // length can pass for the duration.
    o.duration = 20;
    ASSERT_EQ(app::RunGame(o), 0);
    EXPECT_GE(Report()["simSeconds"].get<double>(), 20.0);
}

TEST_F(Scenario, ATapAtAPointerTargetFromTheReportHitsIt) {
    // The report's pointerTargets and a script's tap count pixels from the top left.
    const std::string preset = Write("p.json", R"({"noviceGuideId": -1})");
    app::Options o = Base();
    // With the tutorial over, no dimmed layer swallows the tap on the shop button.
    o.preset = preset;
    o.script = Write("look.txt", "3.5 quit\n");
    ASSERT_EQ(app::RunGame(o), 0);
    const auto seen = Report();
    // Stays negative if the button is not listed, which the assertion after the loop reports. The
    // target's x and y are its top left corner, so half the size is added: x 200 and w 50 give
    // 225.
    double x = -1, y = -1;
    for (const auto& t : seen["pointerTargets"])
        if (t["path"].get<std::string>().ends_with("/callShop")) {
            x = t["x"].get<double>() + t["w"].get<double>() / 2;
            y = t["y"].get<double>() + t["h"].get<double>() / 2;
        }
    ASSERT_GE(x, 0) << "no callShop among the pointer targets";
    // The tap comes at 3.5 s, the moment the first run's report described, so the button is where
    // it was seen. The extra second lets the shop open.
    o.script =
        Write("tap.txt", "3.5 tap " + std::to_string(x) + " " + std::to_string(y) + "\n4.5 quit\n");
    ASSERT_EQ(app::RunGame(o), 0);
    // Copied rather than bound by reference, so the list outlives the report it is taken from.
    const auto open = Report()["openWindows"];
    EXPECT_NE(std::find(open.begin(), open.end(), "ShopWindow"), open.end()) << open;
}

}  // namespace
