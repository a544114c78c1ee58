/*
 * Runs the rating prompt from the decision to offer it to the click that ends it. TryShow turns
 * the offer down or queues it with the interface root; when its turn comes, the queued callback
 * runs Show, which sets the stored flag and creates the window. OnShow then resets the stars and
 * connects the clicks to clickStar, callOk and callClose. The stored flag links the steps: Show
 * writes it and WasShown reads it.
 */
#include "game/ui/GameRateWindow.h"

#include <charconv>
#include <string>

#include "engine/storage/PrefStore.h"
#include "game/core/GameConfigWrap.h"
#include "game/core/Logs.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/state/CodePlayerPrefs.h"

namespace {

// The review-mode rule only holds on the phone store that reviews each version; the
// desktop build never runs there.
constexpr bool kOnReviewedPhoneStore = false;

}  // namespace

bool GameRateWindow::WasShown() {
    return CodePlayerPrefs::GetInt(GameRateShow, 0) != 0;
}

bool GameRateWindow::TryShow() {
    if (WasShown()) return false;
    if (kOnReviewedPhoneStore && GameConfigWrap::IsReview()) return false;
    UIRoot* root = UIRoot::root();
    if (!root) return false;
    UIRoot::PopupRequest r;
    r.name = kName;
    r.order = UIRoot::PopupOrder::Offers;
    // Marked as shown when it opens: a run that ends while it waits asks again later.
    r.open = [] {
        // Tested again because the prompt may have been shown by another path while this request
        // waited.
        if (!WasShown()) Show();
    };
    r.once = true;
    root->ShowPopup(std::move(r));
    // True means the request was handed over; the window may open later.
    return true;
}

GameRateWindow* GameRateWindow::Show() {
    CodePlayerPrefs::SetInt(GameRateShow, 1);
    if (Instance()) Close();
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    GameRateWindow* w = root->createInstance<GameRateWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<GameRateWindow>(w);
}

void GameRateWindow::OnShow() {
    score = 0;
    // The callbacks hold a handle rather than a bare pointer, so a click arriving after the window
    // is gone does nothing; the closing test ignores clicks during the close animation.
    eng::Handle<GameRateWindow> self(this);
    for (size_t i = 0; i < stars.size(); ++i)
        UITools::setOnClick(stars[i].Get(), [self, i] {
            if (self && !self->closing) self->clickStar(int(i));
        });
    UITools::setOnClick(btnOk.Get(), [self] {
        if (self && !self->closing) self->callOk();
    });
    UITools::setOnClick(btnClose.Get(), [self] {
        if (self && !self->closing) self->callClose();
    });
    for (auto& full : starfulls)
        if (full) full->SetActive(false);
}

void GameRateWindow::clickStar(int i) {
    if (i < 0 || i >= kStars) return;
    // Clicking index 2 gives score 3, so indices 0, 1 and 2 light up and 3 and 4 go dark; a lower
    // star clicked later takes the score back down.
    score = i + 1;
    for (size_t k = 0; k < starfulls.size(); ++k)
        if (eng::GameObject* full = starfulls[k].Get()) full->SetActive(int(k) < score);
}

void GameRateWindow::callOk() {
    SDKUtilsWrap::launchComment();
    CloseAnimDefault();
}

void GameRateWindow::callClose() {
    CloseAnimDefault();
}
