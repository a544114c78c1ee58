// Carrying a save to another machine: export from one data folder, import into a fresh one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/SaveCommands.h"

namespace fs = std::filesystem;

namespace {

// Every test works inside one folder: a data folder called "home" is dir/home and its report is
// dir/home.json, a naming that Run and Progress must keep in step.
class SaveTransferScenario : public ::testing::Test {
  protected:
    // The process id keeps test processes running at once apart; tests within one process share
    // the path, so SetUp wipes it first.
    fs::path dir =
        fs::temp_directory_path() / ("ramparts-save-scenario-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Only builds the options; the caller hands them to RunGame.
    app::Options Run(const std::string& data) {
        app::Options o;
        o.headless = true;
        o.dataDir = (dir / data).string();
        o.startTime = 1766400000;
        o.frames = 10;
        o.report = (dir / (data + ".json")).string();
        return o;
    }
    // Picks out the progress fields so that two reports can be compared without the rest. The
    // report is const here, so each listed key must exist in it.
    nlohmann::json Progress(const std::string& data) {
        std::ifstream in(dir / (data + ".json"));
        const auto r = nlohmann::json::parse(in);
        nlohmann::json p;
        for (const char* k :
             {"coins", "gems", "level", "wave", "grid", "maxDefenderId", "noviceGuideId"})
            p[k] = r[k];
        return p;
    }
    int Command(const std::string& data, const std::string& exportTo,
                const std::string& importFrom) {
        app::Options o;
        o.dataDir = (dir / data).string();
        o.exportSave = exportTo;
        o.importSave = importFrom;
        return app::RunSaveCommand(o);
    }
    // Reads in binary so that comparisons are exact; a file that cannot be opened gives an empty
    // string.
    static std::string Bytes(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SaveTransferScenario, ExportThenImportOnAFreshFolderGivesTheSameProgress) {
    const fs::path preset = dir / "preset.json";
    // The temporary stream closes at the end of this statement, so the preset is complete before
    // RunGame reads it. The coins are a string because 24 digits do not fit a 64-bit integer.
    std::ofstream(preset) << R"({"coins": "123456789012345678901234", "gems": 321, "level": 7,
        "grid": [12, 11, 0, 9, 9, 0, -1, -1, -1, -1, -1, -1], "maxDefenderId": 12})";
    app::Options first = Run("home");
    first.preset = preset.string();
    ASSERT_EQ(app::RunGame(first), 0);
    const std::string file = (dir / "carried.save").string();
    ASSERT_EQ(Command("home", file, ""), 0);

    // The import goes into a folder where no game has run, and the run after it has no preset, so
    // the progress can only come from the carried file.
    ASSERT_EQ(Command("away", "", file), 0);
    ASSERT_EQ(app::RunGame(Run("away")), 0);
    EXPECT_EQ(Progress("away"), Progress("home"));
    // Equality alone would also hold if both runs had fallen back to the same starting values.
    EXPECT_EQ(Progress("away")["coins"], "123456789012345678901234");

    // One byte changed: refused with exit 1, the save untouched.
    std::string text = Bytes(file);
    // XOR with 0x04 flips one bit, so the byte is sure to differ whatever it was.
    text[text.size() / 3] = char(text[text.size() / 3] ^ 0x04);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const std::string before = Bytes(dir / "away" / "prefs.sqlite");
    EXPECT_EQ(Command("away", "", file), 1);
    EXPECT_EQ(Bytes(dir / "away" / "prefs.sqlite"), before);
    // Nothing to export from a folder without a save, and no save made there.
    EXPECT_EQ(Command("nowhere", (dir / "x.save").string(), ""), 1);
    EXPECT_FALSE(fs::exists(dir / "nowhere" / "prefs.sqlite"));
}

}  // namespace
