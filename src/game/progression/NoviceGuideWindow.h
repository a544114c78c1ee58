#pragma once
// The first-run tutorial: a full-screen dimming overlay with one hole over what the player
// must touch next, and a short text saying what to do. The overlay is its own raycast
// filter: it takes every touch outside the hole and lets touches inside reach the button
// or the battlefield below. The step is the saved tutorial counter; whoever completes a
// step advances it and the window lays itself out again. Created directly under the
// interface root by the main screen (no history entry, no back key) while the counter is
// above 0, and closed when it runs past the last step.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "game/core/TutorialStep.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

class NoviceGuideWindow : public UIWindowOf<NoviceGuideWindow>, public eng::ICanvasRaycastFilter {
  public:
    static constexpr int LastStep = TutorialStep::Last;
    // The drawn hole is this much larger on every side than the touch hole.
    static constexpr float HoleMargin = 5;
    static constexpr float TextAboveButton = 90, TextAboveField = 190;
    // Step 4 waits this long for the new-defender window before showing its hole.
    static constexpr float ClaimStepDelay = 1;
    // The pointing hand taps: it shrinks to this scale and back, this many seconds each way.
    static constexpr float HandTapScale = 0.85f, HandTapTime = 0.45f;

    eng::Handle<eng::RectTransform> target;
    eng::Handle<eng::Text> describe;
    eng::Handle<eng::Image> overlay;
    // The pointing hand on the hole (the battlefield steps use the field's own finger).
    eng::Handle<eng::GameObject> hand;
    int ID = 0;
    std::array<float, 4> guidePos{};
    // World centre of the hole (the table's numbers are the window's local ones).
    eng::Vec3 Pos{};
    eng::Vec2 sizeDelta{};
    float maskType = 1;
    std::array<float, 4> center{};
    int _NoviceGuide = -1;

    void OnShow() override;
    void OnClose() override;
    void OnDestroy() override;
    void LateUpdate(float dt) override;
    void start();
    void setMaskPos(float type);
    bool IsRaycastLocationValid(eng::Vec2 screenPos) override;
    const char* TypeName() const override { return "NoviceGuideWindow"; }
    Role role() const override { return Role::Tutorial; }

  private:
    // Places the hole over the step's target as the window stands now.
    void LayOut();
    void CancelPending();
    void PlaceOnField();
    // The two steps whose hole is on the battlefield.
    bool OnField() const { return ID == TutorialStep::Merge || ID == TutorialStep::Move; }
    void ShowClaimStep();
    // While the claim step waits unseen, a clear sheet over the main screen takes every
    // touch, as the dim does: no window can open under the hole that follows.
    void Block(bool on);
    // Closes the windows the player opened: a step points at the main screen or the board,
    // so such a window would sit under the dim with its close button out of reach.
    static void CloseStrayWindows();

    int m_type = 1;             // the step row's hole kind
    bool m_claimShown = false;  // step 4's hole is on the claim button
    eng::Vec2 m_screen{};       // the screen size the hole was placed for
    eng::Handle<eng::GameObject> m_blocker;
    bool m_handTapping = false;
};
