/*
 * Checks that WireGame connects the battle and video hooks to the interface: a tip key reaches
 * TipWindow as translated text, and the no-video notice opens a DialogWindow.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/ui/Text.h"
#include "game/GameWiring.h"
#include "game/battle/BattleHooks.h"
#include "game/platform/ADWrap.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/TipWindow.h"

using namespace dialogtest;

TEST_F(DialogFixture, WiredHooksShowBattleTipsLocalizedAndTheNoVideoBox) {
    WireGame();
    BattleHooks::ShowTip("NoAdsToShow");
    ASSERT_EQ(TipWindow::msgs().size(), 1u);
    EXPECT_EQ(TipWindow::msgs()[0], GameLocalizationWrap::Get("NoAdsToShow"));
    // If the lookup merely echoed its key, the comparison above would still hold; this rules that
    // out.
    EXPECT_NE(TipWindow::msgs()[0], "NoAdsToShow");

    int ok = 0;
    ADWrap::hooks().showNoAdsDialog(
        "No video", [&] { ++ok; }, nullptr);
    DialogWindow* box = DialogWindow::Instance();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->labelMsg->text, "No video");
    EXPECT_FALSE(box->btnCancel->gameObject().activeSelf());
    Click(box->btnOk.Get());
    EXPECT_EQ(ok, 1);
}
