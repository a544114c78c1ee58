/*
 * Drives DialogWindow through its buttons and the back key and checks which action runs and when
 * the box counts as closed. A button closes the box at once and then runs its action, while the
 * back key plays the closing animation and runs neither. The count of back-key entries shows
 * whether each box adds and removes its own.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/ui/Text.h"
#include "game/core/BackKeyManager.h"
#include "game/ui/DialogWindow.h"

using namespace dialogtest;

TEST_F(DialogFixture, BoxWithoutCancelShowsOneCentredOkThatClosesBeforeItsAction) {
    const int baseKeys = BackKeyManager::count();
    DialogWindow* second = nullptr;
    bool firstClosedWhenActionRan = false;
    // Opening a box from the action is the hard case: the first must have given up Instance by
    // then, and its closing must not take the second along.
    DialogWindow* first = DialogWindow::Show("Hello <b>there</b>", [&] {
        firstClosedWhenActionRan = DialogWindow::Instance() == nullptr;
        second = DialogWindow::Show("Opened from OK", [] {});
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->labelMsg->text, "Hello <b>there</b>");  // shown as written
    EXPECT_FALSE(first->btnCancel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(first->btnOk->gameObject().transform().localPosition().x, 0);
    EXPECT_EQ(BackKeyManager::count(), baseKeys + 2);  // the manager's entry and the box's

    Click(first->btnOk.Get());
    EXPECT_TRUE(firstClosedWhenActionRan);
    EXPECT_TRUE(first->closed());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(DialogWindow::Instance(), second);
    EXPECT_FALSE(second->closed());
    // Unchanged, because the first box's entry went and the second's came.
    EXPECT_EQ(BackKeyManager::count(), baseKeys + 2);
    Frames(2);
    EXPECT_EQ(second->labelMsg->text, "Opened from OK");
}

TEST_F(DialogFixture, CancelRunsOnlyTheCancelAction) {
    int ok = 0, cancel = 0;
    DialogWindow* w = DialogWindow::Show(
        "Sure?", [&] { ++ok; }, [&] { ++cancel; });
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->btnCancel->gameObject().activeSelf());
    EXPECT_NE(w->btnOk->gameObject().transform().localPosition().x, 0);
    Click(w->btnCancel.Get());
    Click(w->btnCancel.Get());  // a second press on a closed box does nothing
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(DialogWindow::Instance(), nullptr);
}

TEST_F(DialogFixture, BackKeyClosesTheBoxWithItsAnimationAndRunsNoAction) {
    Frames(1);
    const int baseKeys = BackKeyManager::count();
    int calls = 0;
    // A handle, since the box may be destroyed before the last checks.
    eng::Handle<DialogWindow> w(DialogWindow::Show(
        "Back?", [&] { ++calls; }, [&] { ++calls; }));
    BackKeyManager::callEvnet();  // what the root component does when the key goes down
    EXPECT_TRUE(w->closing);
    EXPECT_FALSE(w->closed());
    Click(w->btnOk.Get());  // ignored while closing
    Frames(20);             // past the 0.2 s close
    EXPECT_TRUE(ClosedOrGone(w));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(BackKeyManager::count(), baseKeys);
}
