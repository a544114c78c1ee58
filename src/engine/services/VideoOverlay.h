#pragma once
// The screen of a simulated rewarded video: a dark cover over everything, a "Video" title, the
// countdown with a progress bar, and a close button in the top-right corner. While it is up
// it swallows the pointer, the back key and typed text before any other component sees them,
// so nothing under the video can be touched. It lives from the show to the close on an object
// of its own ("VideoOverlay", with a child "btnClose" at the button for scripts); the
// simulated service creates it, feeds it the countdown and reads its close clicks.
#include "engine/core/Math.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Component.h"

namespace eng {

class Scene;

class VideoOverlay : public Component, public ICanvasPass {
  public:
    static constexpr const char* kObjectName = "VideoOverlay";
    static constexpr const char* kCloseButtonName = "btnClose";
    // Above every interface canvas.
    static constexpr int kSortOrder = 1 << 24;

    // A new overlay object at the root of `scene`.
    static VideoOverlay* Create(Scene& scene);

    const char* TypeName() const override { return "VideoOverlay"; }
    // Before the root component and the event system, so it sees the input first.
    int ExecutionOrder() const override { return -100000; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float dt) override;

    void DrawCanvas(DrawContext& dc) override;
    int CanvasSortOrder() const override { return kSortOrder; }

    // What the countdown shows: seconds left of a video `length` long; once the reward is
    // earned the end card replaces it.
    void SetProgress(double secondsLeft, double length, bool rewardEarned);
    // True once for each click on the close button (a press and a release both on it).
    bool TakeCloseClick();

    // The close button on a screen of this size, in canvas space (origin bottom-left).
    static Rect CloseButtonRect(float screenWidth, float screenHeight);

  private:
    double m_secondsLeft = 0, m_length = 1;
    bool m_rewardEarned = false;
    bool m_pressedOnClose = false;
    bool m_closeClicked = false;
};

}  // namespace eng
