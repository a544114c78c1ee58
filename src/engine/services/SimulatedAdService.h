#pragma once
// The rewarded-video service of `--ads simulated`, the window's default: it behaves like a
// real network on a phone. A video becomes ready a while after the service starts and again
// a while after each show. Showing it covers the screen (VideoOverlay) with a countdown; when
// the countdown ends the reward is earned and an end card stays up briefly, then the video
// closes by itself. The close button ends it at any time, before the end without a reward.
// Notifications follow a real network's order: availability false, opened, started, then
// ended and rewarded, then closed (only closed when it is closed early). All its timers run on
// real time and hold while the application is paused.
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/services/AdService.h"

namespace eng {

class VideoOverlay;

class SimulatedAdService : public AdService {
  public:
    struct Timing {
        double firstReady = 3;  // after Init
        double video = 5;       // the countdown
        double endCard = 1.5;   // after the reward, before it closes by itself
        double reload = 4;      // after a close, until the next video is ready
    };
    enum class State { Idle, Loading, Ready, Playing, EndCard };

    SimulatedAdService() = default;
    explicit SimulatedAdService(Timing timing) : m_timing(timing) {}
    ~SimulatedAdService() override;

    const char* ModeName() const override { return "simulated"; }
    void Init(const std::string& appKey) override;
    bool IsRewardedVideoAvailable() const override { return m_state == State::Ready; }
    void ShowRewardedVideo(const std::string& placement) override;

    // What the close button does: ends a playing video (no reward before its end) or the end
    // card. Nothing when no video is up.
    void CloseVideo();

    State state() const { return m_state; }
    // Seconds left of the countdown (Playing) or of the current wait.
    double timeLeft() const { return m_timer; }
    const Timing& timing() const { return m_timing; }
    // The overlay while a video is up and a scene runs; null otherwise.
    VideoOverlay* overlay() const;

  protected:
    void Advance(double realSeconds) override;

  private:
    void StartLoading(double seconds);
    void ShowOverlay();
    void HideOverlay();
    void UpdateOverlay();

    Timing m_timing;
    State m_state = State::Idle;
    double m_timer = 0;
    std::string m_placement;
    Handle<GameObject> m_overlayObject;
};

}  // namespace eng
