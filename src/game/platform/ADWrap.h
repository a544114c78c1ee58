#pragma once
// The game's one entry to the rewarded-video service: it starts the service, shows a video on
// request and pays the requester's reward exactly when the service reports it earned. At most
// one reward is pending: a new request replaces an unpaid one, and a reward runs at most
// once. With no video ready the reward is paid at once and a message box says so. While a
// video plays, game time stands still and the game is silent; both come back as they were
// when it closes, reward or not. Each request is reported to analytics. The wrapper lives
// from Init() to the end of the run; its state lives in the run's context.
#include <functional>
#include <string>

#include "game/core/Callbacks.h"

namespace eng {
struct AdPlacement;
struct AdError;
}  // namespace eng

class ADWrap {
  public:
    // The "adsource" of a request served without a video.
    static constexpr const char* fullPageSource = "fullpage";

    // Calls into windows other subsystems provide.
    struct Hooks {
        // Opens the message box `msg` with `okFunc`; a null `cancelFunc` means a single
        // button. Until it is set, the message is only logged.
        std::function<void(const std::string& msg, const Callbacks::Callback& okFunc,
                           const Callbacks::Callback& cancelFunc)>
            showNoAdsDialog;
        // After every paid reward (video watched, or none available).
        std::function<void()> onVideoRewarded;
    };
    static Hooks& hooks();

    // The wrapper made by Init(); null before.
    static ADWrap* _Instance();
    // Makes the wrapper and starts the run's ad service with the configured application key
    // and the device id as user id. Once per run, while the root component is created and
    // after the device bridge is started.
    static void Init();
    // Shows a rewarded video for `callback`; `clickSource` names the offer for analytics.
    static void ShowVideo(Callbacks::Callback callback, const std::string& clickSource);
    static bool IsVideoPrepared();
    // The game shows no full-page videos: nothing happens.
    static bool ShowFullPage();
    // Tells the service the application went to the background (true) or came back.
    static void OnApplicationPause(bool pause);
    // Whether a requested reward is still unpaid.
    static bool HasPendingReward();

    // --- notifications of the service ---
    void onRewarded(const eng::AdPlacement& placement);
    void onVideoOpened();
    void onVideoClosed();
    void onShowFailed(const eng::AdError& error);
    void onAvailabilityChanged(bool available);
    void onVideoStarted();
    void onVideoEnded();

  private:
    // What an open video changed, put back when it closes.
    bool m_holding = false;
    float m_timeScale = 1;
    bool m_soundOpen = true;
};
