#pragma once
// The warning before a boss wave: a child window whose red frame blinks three times over
// about two seconds, then closes itself.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Image;
}

class BossWarningWindow : public UIWindowOf<BossWarningWindow> {
  public:
    static constexpr const char* kName = "BossWarningWindow";
    // Blink phase speed and where it ends: three blinks.
    static constexpr float kBlinkSpeed = 3, kBlinkEnd = 6;

    eng::Handle<eng::Image> FrameImage;
    eng::Color Clear{1, 1, 1, 0};
    int shakeCor = -1;

    static BossWarningWindow* Show();
    // The frame's colour at blink phase r: transparent at 0, opaque at 1, transparent at 2...
    static eng::Color BlinkColor(float r, eng::Color clear);

    void OnShow() override;
    void OnClose() override;
    // Before every boss wave: kept between them.
    bool KeptWhenClosed() const override { return true; }
    const char* TypeName() const override { return "BossWarningWindow"; }
    int DrawLayer() const override { return kLayerBanner; }
};
