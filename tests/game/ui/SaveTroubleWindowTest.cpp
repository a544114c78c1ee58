// The player is told once when the save cannot be written, why, and when it works again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MainScreenFixture.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/state/UserData.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/SaveTroubleWindow.h"
#include "game/ui/TipWindow.h"
#include "support/RefusingStore.h"

namespace {

struct SaveTroubleWindowTest : mainscreentest::MainScreenFixture {
    testutil::RefusingStore* store = nullptr;
    void SetUp() override {
        MainScreenFixture::SetUp();
        ShowMain();
        auto s = std::make_unique<testutil::RefusingStore>(std::make_unique<eng::MemoryPrefStore>(),
                                                           0, eng::WriteFault::ReadOnly);
        store = s.get();
        eng::PrefStore::SetCurrent(std::move(s));
    }
    void Tick() {
        SaveTroubleWindow::Watch();
        Frames(1);
    }
    static bool TipSays(const std::string& key) {
        for (const auto& m : TipWindow::msgs())
            if (m == GameLocalizationWrap::Get(key)) return true;
        return false;
    }
};

TEST_F(SaveTroubleWindowTest, ToldOnceWhyAboveEverythingAndWhenSavingWorksAgain) {
    store->full = true;
    UserData::changeUserGem(5);
    EXPECT_EQ(UserData::getUserGem(), 0) << "a refused write changes nothing";
    Tick();
    SaveTroubleWindow* w = SaveTroubleWindow::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->labelMsg->text, SaveTroubleWindow::Message(eng::WriteFault::ReadOnly));
    EXPECT_NE(w->labelMsg->text.find(GameLocalizationWrap::Get("SaveFailedReadOnly")),
              std::string::npos);
    // A message box opened later still lies below it.
    DialogWindow::Show("later", nullptr);
    Tick();
    EXPECT_EQ(w->transform().parent()->GetChild(w->transform().parent()->childCount() - 1),
              &w->transform());

    // Every frame of failing writes: still the one message.
    for (int i = 0; i < 30; ++i) {
        UserData::changeUserGem(1);
        Tick();
    }
    EXPECT_EQ(SaveTroubleWindow::Instance(), w);
    EXPECT_FALSE(TipSays("SaveWorksAgain"));

    // Room again: the next try after the pace lands and says so.
    store->full = false;
    UserData::changeUserGem(1);
    EXPECT_EQ(UserData::getUserGem(), 0) << "tried again too soon";
    wall().Advance(eng::IPrefStore::kFirstRetrySeconds * 4);
    UserData::changeUserGem(7);
    EXPECT_EQ(UserData::getUserGem(), 7);
    Tick();
    EXPECT_TRUE(TipSays("SaveWorksAgain"));
    Frames(30);
    EXPECT_EQ(SaveTroubleWindow::Instance(), nullptr);

    // A second spell is a tip, not another box.
    store->full = true;
    UserData::changeUserGem(1);
    Tick();
    EXPECT_EQ(SaveTroubleWindow::Instance(), nullptr);
    const auto& tips = TipWindow::msgs();
    EXPECT_NE(
        std::find(tips.begin(), tips.end(), SaveTroubleWindow::Message(eng::WriteFault::ReadOnly)),
        tips.end());
}

}  // namespace
