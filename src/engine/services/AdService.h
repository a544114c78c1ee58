#pragma once
// The rewarded-video service the game shows its videos through. On the desktop three
// stand-ins take the place of a real network: simulated (videos with a countdown on screen),
// none (never a video) and instant (the whole sequence within two frames, for tests).
//
// A service never calls its client directly: it queues its notifications and delivers them
// from Pump(), which the host (AdServiceHost) runs once per frame after the late updates. So
// reward code runs on the main thread between frames, never inside ShowRewardedVideo. The
// service's own timers run on real time (Tick), since game time stops while a video plays.
// One service lives for the run, owned by the host in the run's context.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/services/AdListener.h"

namespace eng {

class AdService {
  public:
    // The word analytics names this service by, whatever the mode.
    static constexpr const char* kIdentifier = "desktop";
    // The error code of a show with no video ready.
    static constexpr int kNoVideoError = 509;

    enum class NoticeKind { Opened, Closed, Rewarded, ShowFailed, Availability, Started, Ended };
    struct Notice {
        NoticeKind kind = NoticeKind::Opened;
        bool available = false;  // Availability
        AdPlacement placement;   // Rewarded
        AdError error;           // ShowFailed
    };

    AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;
    virtual ~AdService() = default;

    // "simulated", "none" or "instant".
    virtual const char* ModeName() const = 0;

    // Starts the service with the application key; no video is ready before this.
    virtual void Init(const std::string& appKey);
    bool initialised() const { return m_initialised; }
    const std::string& appKey() const { return m_appKey; }
    void SetUserId(const std::string& id) { m_userId = id; }
    const std::string& userId() const { return m_userId; }

    virtual bool IsRewardedVideoAvailable() const = 0;
    // Plays a video for the offer `placement`; with none ready it reports a failed show.
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    // While paused no time passes for the service: a playing video holds its place.
    virtual void OnApplicationPause(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }

    // Advances the service's timers by real seconds (nothing while paused).
    void Tick(double realSeconds) {
        if (!m_paused) Advance(realSeconds);
    }
    // Delivers the notifications queued before this call, oldest first. Ones queued by a
    // handler wait for the next pump; a handler that throws is logged and the rest go on.
    void Pump();
    size_t queuedNotifications() const { return m_queue.size(); }

    void SetListener(AdListener listener) { m_listener = std::move(listener); }

  protected:
    virtual void Advance(double realSeconds) { (void)realSeconds; }
    void Post(Notice n) { m_queue.push_back(std::move(n)); }
    void Post(NoticeKind kind) { Post(Notice{kind, false, {}, {}}); }
    void PostAvailability(bool available) {
        Post(Notice{NoticeKind::Availability, available, {}, {}});
    }
    void PostRewarded(const std::string& placement) {
        Post(Notice{NoticeKind::Rewarded, false, AdPlacement{placement}, {}});
    }
    void PostShowFailed(const std::string& why) {
        Post(Notice{NoticeKind::ShowFailed, false, {}, AdError{kNoVideoError, why}});
    }

  private:
    void Deliver(const Notice& n);

    AdListener m_listener;
    std::deque<Notice> m_queue;
    std::string m_appKey, m_userId;
    bool m_initialised = false;
    bool m_paused = false;
};

}  // namespace eng
