/*
 * Shows the start screen and runs its bar: OnShow sizes the picture and empties the bar, Update
 * raises it frame by frame, and a full bar opens the main window.
 */
#include "game/ui/PreloadWindow.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/platform/ADWrap.h"
#include "game/ui/GameMainWindow.h"

PreloadWindow* PreloadWindow::Show() {
    UIRoot* root = UIRoot::root();
    return root ? root->showWindow<PreloadWindow>(kName, InstanceHandle()) : nullptr;
}

eng::Vec2 PreloadWindow::FitBackground(eng::Vec2 root, eng::Vec2 current) {
    // A root 1000 units wide gives a picture of 1000 by about 1627, from 1000 / 852 * 1386.
    if (root.x > kArtWidth) return {root.x, root.x / kArtWidth * kArtHeight};
    if (root.y > kArtHeight) return {root.y / kArtHeight * kArtWidth, root.y};
    return current;
}

void PreloadWindow::OnShow() {
    eng::RectTransform* picture = bg.Get();
    const auto* rootRect =
        UIRoot::root() ? UIRoot::root()->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    if (picture && rootRect)
        picture->SetSizeDelta(FitBackground(rootRect->size(), picture->sizeDelta()));
    if (eng::Image* bar = sp.Get()) bar->fillAmount = 0;
}

void PreloadWindow::Update(float dt) {
    eng::Image* bar = sp.Get();
    if (over || !bar) return;
    float fill = bar->fillAmount + kFillSpeed * dt;
    // Taking the larger value keeps a bar already past 0.9 from dropping back.
    if (ADWrap::IsVideoPrepared()) fill = std::max(fill, kVideoReadyFill);
    bar->fillAmount = std::min(fill, 1.f);
    if (bar->fillAmount >= 1) {
        over = true;
        GameMainWindow::Show();
    }
}
