#pragma once
// A fresh run context per test, and a scratch asset folder searched before the shipped ones
// so a test can ship its own (scrambled) tables under "Metas/".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/resources/Resources.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/tables/FMeta.h"
#include "game/tables/TableScramble.h"
#include "support/TempFolder.h"

class TableFixture : public testing::Test {
  protected:
    void SetUp() override {
        m_savedRoots = eng::Resources::Roots();
        std::filesystem::create_directories(m_dir / "Metas");
        std::vector<std::string> roots{m_dir.string()};
        roots.insert(roots.end(), m_savedRoots.begin(), m_savedRoots.end());
        eng::Resources::SetRoots(roots);
    }
    void TearDown() override { eng::Resources::SetRoots(m_savedRoots); }

    // Ships `plain` as the resource "Metas/<table>", scrambled as the build does.
    void Ship(const std::string& table, const std::string& plain) {
        std::ofstream(m_dir / "Metas" / (table + ".txt"), std::ios::binary)
            << TableScramble::simplecode(plain);
    }
    void ShipRaw(const std::string& table, const std::string& bytes) {
        std::ofstream(m_dir / "Metas" / (table + ".txt"), std::ios::binary) << bytes;
    }
    static void SelectEnglish() {
        ASSERT_TRUE(GameLocalizationWrap::LoadLanguageResource("en"));
        GameLocalizationWrap::SelectLanguage("en");
    }
    // The plain source of a shipped table.
    static std::string Source(const std::string& table) {
        std::ifstream in(std::string(RAMPARTS_SOURCE_ASSETS) + "/tables/" + table + ".csv",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    eng::ScopedContext m_context;
    testutil::TempFolder m_folder;
    std::filesystem::path m_dir{m_folder.str()};
    std::vector<std::string> m_savedRoots;
};

inline const std::vector<std::string> kShippedTables = {
    "achievement", "airdrop",  "buyButton", "defender",  "droneRewards", "enemy",      "level",
    "levelupGem",  "shopSort", "spinItem",  "spinLevel", "leaderBoard",  "noviceGuide"};
