#pragma once
// Whole-game runs from the command line options: a fresh folder per test for the data
// folder, scripts, presets and the report, and helpers to write inputs and read the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "app/Options.h"
#include "support/TempFolder.h"

namespace testutil {

class GameRunFixture : public ::testing::Test {
  protected:
    TempFolder folder;
    const std::filesystem::path dir{folder.str()};

    // Headless, on a fixed wall clock, with the data folder `data` and the report in `dir`.
    app::Options Base(const std::string& data = "data") const {
        app::Options o;
        o.headless = true;
        o.dataDir = (dir / data).string();
        o.startTime = 1766400000;
        o.report = (dir / "report.json").string();
        return o;
    }
    nlohmann::json Report() const {
        std::ifstream in(dir / "report.json");
        return nlohmann::json::parse(in);
    }
    // Runs the game from `script` (and `preset`, when given) to a clean end; its report.
    nlohmann::json RunScript(const std::string& script, const std::string& preset = "") const {
        app::Options o = Base();
        o.script = Write("script.txt", script);
        if (!preset.empty()) o.preset = Write("preset.json", preset);
        EXPECT_EQ(app::RunGame(o), 0);
        return Report();
    }
    // Whether the report lists `window` among the open windows.
    static bool Open(const nlohmann::json& r, const std::string& window) {
        const auto& w = r["openWindows"];
        return std::find(w.begin(), w.end(), window) != w.end();
    }
    // A player past the tutorial with four strong defenders on the board.
    static constexpr const char* kPlayer =
        R"({"coins": "500000", "maxDefenderId": 12, "noviceGuideId": -1,
            "grid": [12, 11, 10, 9, 0, -1, -1, -1, -1, -1, -1, -1]})";
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

}  // namespace testutil
