#pragma once
// The start screen, the first main window of every run: the title over the ramparts and a
// bar that fills in at most 2.5 s (at once to 90 % when a rewarded video is ready), then
// the main screen opens in its place, once.
#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

class PreloadWindow : public UIWindowOf<PreloadWindow> {
  public:
    static constexpr const char* kName = "PreloadWindow";
    static constexpr float kArtWidth = 852, kArtHeight = 1386;
    static constexpr float kFillSpeed = 0.4f;  // of the bar per second
    static constexpr float kVideoReadyFill = 0.9f;

    eng::Handle<eng::Image> sp;          // the bar, shown through its fill amount
    eng::Handle<eng::RectTransform> bg;  // the full-screen picture
    bool over = false;                   // the main screen has been opened

    static PreloadWindow* Show();

    void OnShow() override;
    void OnClose() override {}
    void Update(float dt) override;
    const char* TypeName() const override { return "PreloadWindow"; }
    // A new best level written by a preset or an import asks for its window before the
    // game is on screen: it waits for the main screen.
    Role role() const override { return Role::Loading; }

    // The picture's size for an interface root of `root` units, keeping its proportion
    // and covering the screen; `current` when it already does.
    static eng::Vec2 FitBackground(eng::Vec2 root, eng::Vec2 current);
};
