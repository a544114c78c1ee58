/*
 * Tests the rating prompt: the stored mark that lets it open only once, and the path from a
 * clicked star to the review page. TryShow obeys the mark, while Show opens the window regardless,
 * which the star test uses to start directly.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/services/DeviceBridge.h"
#include "engine/services/DeviceClass.h"
#include "engine/storage/PrefStore.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/ui/GameRateWindow.h"

using namespace dialogtest;

namespace {

// The device services class, counting what the prompt asks of it.
struct ReviewPageCounter : eng::DeviceClass {
    int opened = 0;
    std::string CallStatic(const std::string& method, const std::vector<std::string>&) override {
        // Adds 1 for the review page call and 0 for other methods.
        opened += method == "OpenComment";
        return {};
    }
};

}  // namespace

TEST_F(DialogFixture, RatingPromptOpensOncePerInstallationAndIsMarkedFirst) {
    EXPECT_TRUE(GameRateWindow::TryShow());
    // The mark is set as soon as the prompt opens, so leaving without rating still uses up the one
    // chance.
    EXPECT_EQ(CodePlayerPrefs::GetInt(GameRateWindow::GameRateShow), 1);
    eng::Handle<GameRateWindow> w(GameRateWindow::Instance());
    ASSERT_TRUE(w);
    w->callClose();
    Frames(20);
    EXPECT_TRUE(ClosedOrGone(w));
    EXPECT_FALSE(GameRateWindow::TryShow());
    EXPECT_EQ(GameRateWindow::Instance(), nullptr);
}

TEST_F(DialogFixture, RatingPromptReadsAMangledMarkAsNotShown) {
    // Text where a number belongs must read as not shown, and showing the prompt then replaces it
    // with a proper mark.
    CodePlayerPrefs::SetString(GameRateWindow::GameRateShow, "yes please");
    EXPECT_FALSE(GameRateWindow::WasShown());
    EXPECT_TRUE(GameRateWindow::TryShow());
    EXPECT_TRUE(GameRateWindow::WasShown());
}

TEST_F(DialogFixture, StarsFillUpToTheClickedOneAndOkOpensTheReviewPage) {
    auto services = std::make_shared<ReviewPageCounter>();
    eng::DeviceBridge::Current().Register(SDKUtilsWrap::ClassName(), services);
    SDKUtilsWrap::CallInit("receiver");
    eng::Handle<GameRateWindow> w(GameRateWindow::Show());
    ASSERT_EQ(w->starfulls.size(), 5u);
    for (auto& full : w->starfulls) EXPECT_FALSE(full->activeSelf());
    // Goes up and then down: the last click, on the first star, must also empty the four after it.
    for (int i : {2, 4, 0}) {
        Click(w->stars[i].Get());
        EXPECT_EQ(w->score, i + 1);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(w->starfulls[k]->activeSelf(), k <= i) << i << k;
    }
    Click(w->btnOk.Get());
    EXPECT_EQ(services->opened, 1);
    EXPECT_TRUE(w->closing);
    Frames(20);
    EXPECT_TRUE(ClosedOrGone(w));
}
