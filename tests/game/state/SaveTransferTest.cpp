/*
 * Carries a save from one folder to another through an exported file, with the folders standing
 * for two installations. Open decides which folder's store is current, and both CodePlayerPrefs
 * and SaveTransfer then work on that store, so each test must open the right folder before it
 * writes, exports or imports. Import replaces the rows at once, while Stage leaves them alone
 * until ImportPending runs after a reopening.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/SaveTransfer.h"
#include "support/StateFixture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct SaveTransferTest : testutil::StateFixture {
    testutil::TempFolder here, there;
    std::string file = here / "carried.save";

    void Open(const testutil::TempFolder& dir) {
        // The old store is let go first because make_unique runs before SetCurrent is entered.
        // Without this line two stores would be open at once, on the same folder when a test
        // reopens it.
        eng::PrefStore::SetCurrent(nullptr);
        eng::PrefStore::SetCurrent(std::make_unique<eng::SqlitePrefStore>(dir.str()));
    }
    static std::vector<std::string> Files(const std::string& dir, const std::string& prefix) {
        // A folder that cannot be opened gives an empty list, since the iterator then starts at
        // its end. The prefix is matched against the bare file name, at whatever depth it lies.
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(e.path().string());
        return found;
    }
    void TearDown() override { eng::PrefStore::SetCurrent(nullptr); }
};

TEST_F(SaveTransferTest, ImportReplacesTheSaveAndKeepsTheOldOneAsideAndBackedUp) {
    Open(here);
    // Twenty digits do not fit in 64 bits, so this balance has to travel as text.
    CodePlayerPrefs::SetString("SAVEKEY_coin", "98765432109876543210");
    CodePlayerPrefs::SetInt("SAVEKEY_level", 12);
    eng::PrefStore::Current().SetString("UserLanguageSet", "cn");
    ASSERT_TRUE(SaveTransfer::Export(file).ok);

    Open(there);
    CodePlayerPrefs::SetInt("SAVEKEY_level", 3);
    CodePlayerPrefs::SetInt("SAVEKEY_wave", 2);
    const SaveTransfer::Outcome o = SaveTransfer::Import(file);
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(CodePlayerPrefs::GetString("SAVEKEY_coin"), "98765432109876543210");
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_level"), 12);
    // The default of -1 shows that the row is absent, which a stored 0 would not.
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_wave", -1), -1);  // rows of the old save are gone
    EXPECT_EQ(eng::PrefStore::Current().GetString("UserLanguageSet"), "cn");
    EXPECT_EQ(Files(there.str(), "backup-").size(), 1u);

    // The aside copy is a whole save of the old progress.
    const auto aside = Files(there.str(), "prefs.sqlite.before-import-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(o.message.find(aside[0]), std::string::npos);
    testutil::TempFolder restored;
    // Only this one file is copied into an empty folder, so it must hold the old rows without help
    // from any file beside it.
    fs::copy_file(aside[0], restored / eng::SqlitePrefStore::kFileName);
    Open(restored);
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_level"), 3);
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_wave"), 2);
}

TEST_F(SaveTransferTest, ARefusedImportChangesNothing) {
    Open(here);
    CodePlayerPrefs::SetInt("SAVEKEY_level", 5);
    ASSERT_TRUE(SaveTransfer::Export(file).ok);
    std::string text = testutil::TempFolder::Read(file);
    // One flipped bit in the middle leaves the length as it was, so the size alone cannot give the
    // damage away.
    text[text.size() / 2] = char(text[text.size() / 2] ^ 0x20);
    testutil::TempFolder::Write(file, text);
    const std::string sparse = here / "huge.save";
    testutil::TempFolder::Write(sparse, "");
    fs::resize_file(sparse, 100u << 20);  // 100 MB, refused before it is read

    Open(there);
    CodePlayerPrefs::SetInt("SAVEKEY_level", 9);
    for (const std::string& bad : {file, sparse, here / "missing.save"}) {
        const SaveTransfer::Outcome o = SaveTransfer::Import(bad);
        EXPECT_FALSE(o.ok) << bad;
        EXPECT_FALSE(o.message.empty());
    }
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_level"), 9);
    // A refusal may leave neither an aside copy nor a backup behind.
    EXPECT_TRUE(Files(there.str(), "prefs.sqlite.before-import-").empty());
    EXPECT_TRUE(Files(there.str(), "backup-").empty());
}

TEST_F(SaveTransferTest, AStagedImportLandsAtTheNextStartAndIsUsedOnce) {
    Open(here);
    CodePlayerPrefs::SetInt("SAVEKEY_level", 40);
    ASSERT_TRUE(SaveTransfer::Export(file).ok);

    Open(there);
    CodePlayerPrefs::SetInt("SAVEKEY_level", 2);
    ASSERT_TRUE(SaveTransfer::Stage(file).ok);
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_level"), 2);  // the running game keeps its save

    // Reopening the folder plays the part of a restart.
    Open(there);
    SaveTransfer::ImportPending();
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_level"), 40);
    // The pending file has to go once it is used, or a later start would load it over newer
    // progress.
    EXPECT_FALSE(fs::exists(there / SaveTransfer::kPendingFile));

    // This text promises one row and then ends, so Stage must check the file before leaving
    // anything for the next start.
    testutil::TempFolder::Write(file, "idle-ramparts-save 1\nrows 1\n");
    EXPECT_FALSE(SaveTransfer::Stage(file).ok);
    EXPECT_FALSE(fs::exists(there / SaveTransfer::kPendingFile));
}

}  // namespace
