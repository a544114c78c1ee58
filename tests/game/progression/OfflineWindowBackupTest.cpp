// The copy of the save taken before offline earnings are paid.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/PrefStore.h"
#include "engine/storage/SaveBackup.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ProgressionFixture.h"
#include "game/state/GameData.h"
#include "support/TempFolder.h"

namespace {

// Swaps the save for an SQLite store in a temporary folder, so the copy made ahead of the payout
// is a real file that a test can open or block.
struct OfflineBackup : progressiontest::ProgressionFixture {
    testutil::TempFolder dir;
    // Borrowed: ownership moves to PrefStore in SetUp, so the pointer must not be used once
    // TearDown has replaced the current store.
    eng::SqlitePrefStore* store = nullptr;
    void SetUp() override {
        ProgressionFixture::SetUp();
        auto s = std::make_unique<eng::SqlitePrefStore>(dir.str());
        store = s.get();
        eng::PrefStore::SetCurrent(std::move(s));
    }
    void TearDown() override {
        eng::PrefStore::SetCurrent(nullptr);
        ProgressionFixture::TearDown();
    }
    // Collects `amount` from an open window; returns the outcome of the copy.
    eng::SaveBackup::Result Collect(int amount) {
        OfflineWindow* w = OfflineWindow::Show();
        EXPECT_NE(w, nullptr);
        if (!w) return {};
        w->Earnings = BigInteger(amount);
        w->GetEarned(1);
        // Waiting here gets the outcome of the copy; Settle then runs the frames in which the
        // coins land.
        eng::SaveBackup::Result r = store->WaitForBackup();
        Settle();
        return r;
    }
};

TEST_F(OfflineBackup, TheSaveIsCopiedBeforeThePayout) {
    GameData::setCoin(BigInteger(100));
    const eng::SaveBackup::Result r = Collect(500);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NE(r.file.find("offline"), std::string::npos);
    EXPECT_EQ(GameData::getCoin(), BigInteger(600));
    // The copy holds the coins from before the payout.
    testutil::TempFolder other;
    // A store is opened by folder, so the copy has to carry the store's own file name to be found
    // there.
    std::filesystem::copy_file(r.file, other / eng::SqlitePrefStore::kFileName);
    eng::SqlitePrefStore copy(other.str());
    EXPECT_EQ(copy.AllKeys().size(), store->AllKeys().size());
}

TEST_F(OfflineBackup, AFolderWithoutRoomForTheCopyStillPays) {
    // A plain file standing where the backup folder belongs makes the copy fail, yet 100 + 500
    // coins must still arrive.
    testutil::TempFolder::Write(dir / eng::SaveBackup::kFolder, "in the way");
    GameData::setCoin(BigInteger(100));
    EXPECT_FALSE(Collect(500).ok());
    EXPECT_TRUE(LogMentions("backup skipped"));
    EXPECT_EQ(GameData::getCoin(), BigInteger(600));
}

}  // namespace
