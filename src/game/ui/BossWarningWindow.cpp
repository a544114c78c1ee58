/*
 * Blinks a frame image from a per-frame routine and closes the window when the blink phase runs
 * out. OnShow starts the routine and keeps its id in shakeCor, which OnClose uses to stop a blink
 * that is cut short.
 */
#include "game/ui/BossWarningWindow.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"

BossWarningWindow* BossWarningWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    BossWarningWindow* w = root->createInstance<BossWarningWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<BossWarningWindow>(w);
}

eng::Color BossWarningWindow::BlinkColor(float r, eng::Color clear) {
    // A cosine turned into a blend weight: r = 0 gives t = 1 (clear), r = 0.5 gives 0.5, r = 1
    // gives 0 (white).
    const float t = (std::cos(std::numbers::pi_v<float> * r) + 1) / 2;
    const eng::Color white = eng::Color::White();
    return {white.r + (clear.r - white.r) * t, white.g + (clear.g - white.g) * t,
            white.b + (clear.b - white.b) * t, white.a + (clear.a - white.a) * t};
}

void BossWarningWindow::OnShow() {
    if (eng::Image* frame = FrameImage.Get()) frame->color = Clear;
    WindowOpening<BossWarningWindow> self(this);
    auto r = std::make_shared<float>(0.f);
    shakeCor = StartRoutine(
        [self, r](float dt) {
            BossWarningWindow* w = self.Get();
            if (!w) return true;
            *r += kBlinkSpeed * dt;
            if (eng::Image* frame = w->FrameImage.Get()) frame->color = BlinkColor(*r, w->Clear);
            if (*r <= kBlinkEnd) return false;
            // Forgotten before closing, so that OnClose does not try to stop the routine that is
            // still running here.
            w->shakeCor = -1;
            w->CloseAnimDefault();
            return true;
        },
        RoutinePhase::EndOfFrame);
    SoundManager::playSound("se_bossAppear");
}

void BossWarningWindow::OnClose() {
    if (shakeCor >= 0) StopRoutine(shakeCor);
    shakeCor = -1;
}
