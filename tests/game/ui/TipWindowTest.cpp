/*
 * Checks the short messages that rise into view one after another. Show adds a message to a static
 * queue, and a single window displays the front one, removes it when its time is up, and closes
 * once the queue is empty. Because the queue does not belong to the window, it outlives a window
 * that is closed early.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TipWindow.h"

using namespace dialogtest;

TEST_F(DialogFixture, TipQueueDropsOnlyARepeatOfTheNewestMessage) {
    TipWindow::Show("A");
    TipWindow::Show("A");
    EXPECT_EQ(TipWindow::msgs(), (std::vector<std::string>{"A"}));
    TipWindow::Show("B");
    TipWindow::Show("A");
    EXPECT_EQ(TipWindow::msgs(), (std::vector<std::string>{"A", "B", "A"}));
    // One window shows the whole queue.
    ASSERT_NE(TipWindow::Instance(), nullptr);
    // Four calls to Show leave one child under the root, so later calls reuse the open window.
    EXPECT_EQ(root->transform().childCount(), 1);
}

TEST_F(DialogFixture, EachTipTakesOnePointTwoSecondsThenTheWindowClosesItself) {
    Frames(1);
    TipWindow::Show("first");
    TipWindow::Show("second");
    TipWindow::Show("third");
    TipWindow* w = TipWindow::Instance();
    ASSERT_NE(w, nullptr);
    eng::Image* panel = w->sp.Get();
    eng::Text* label = w->labelMsg.Get();
    EXPECT_EQ(label->text, "first");
    EXPECT_FLOAT_EQ(panel->gameObject().transform().localPosition().y, -TipWindow::kRise);
    EXPECT_FLOAT_EQ(panel->alpha(), 0);

    Frames(36);  // 0.6 s: in place and fully shown
    EXPECT_NEAR(panel->gameObject().transform().localPosition().y, 0, 1e-3);
    EXPECT_NEAR(panel->alpha(), 1, 1e-3);
    EXPECT_NEAR(label->alpha(), 1, 1e-3);

    // 36 and 37 frames make 73, one more than the 72 frames that 1.2 s takes at 60 a second.
    Frames(37);  // just past 1.2 s: the next message starts from below
    EXPECT_EQ(label->text, "second");
    EXPECT_EQ(TipWindow::msgs().size(), 2u);

    // With 73 frames already run, about 143 of the expected 216 remain, well below the 400 given
    // here.
    const int more = FramesUntil([] { return TipWindow::Instance() == nullptr; }, 400);
    const int total = 1 + 36 + 37 + more - 1;  // frames since the window opened
    EXPECT_NEAR(total, 216, 2);                // 3 x 1.2 s at 60 frames a second
    EXPECT_TRUE(TipWindow::msgs().empty());
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);

    // A later tip opens a new window.
    TipWindow::Show("again");
    ASSERT_NE(TipWindow::Instance(), nullptr);
    EXPECT_EQ(TipWindow::Instance()->labelMsg->text, "again");
}

TEST_F(DialogFixture, TipQueueOutlivesAWindowClosedWithItsMainWindow) {
    TipWindow::Show("left over");
    TipWindow::Close();
    Frames(2);
    TipWindow::Show("next");
    ASSERT_NE(TipWindow::Instance(), nullptr);
    // "left over" never had its full time, so it is still at the front, ahead of "next".
    EXPECT_EQ(TipWindow::Instance()->labelMsg->text, "left over");
    EXPECT_EQ(TipWindow::msgs().size(), 2u);
}
