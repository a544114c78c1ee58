/*
 * Runs rewarded videos from request to payment. Init makes the wrapper and routes the service's
 * notifications to it; ShowVideo stores the reward callback, then either starts a video and leaves
 * payment to onRewarded or, with none ready, pays at once. Both ways end in PayPendingReward.
 * Apart from payment, onVideoOpened silences the sound and stops game time, and onVideoClosed
 * restores both. The callback and the hooks sit in the context state beside the wrapper, not
 * inside it, so hooks can be set before Init.
 */
#include "game/platform/ADWrap.h"

#include <memory>

#include "engine/core/Context.h"
#include "engine/scene/Engine.h"
#include "engine/services/AdServiceHost.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConfigWrap.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/Logs.h"
#include "game/core/UnsetHook.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/state/GameData.h"

namespace {
struct ADWrapState {
    std::unique_ptr<ADWrap> instance;
    Callbacks::Callback videoCallback;
    ADWrap::Hooks hooks;
};
ADWrapState& S() {
    return eng::Context::Current().Get<ADWrapState>();
}

eng::AdService* Service() {
    return eng::AdServiceHost::Service();
}

// Pays the pending reward once: it is cleared before it runs, so a reward that asks for
// another video keeps that new request.
void PayPendingReward() {
    Callbacks::Callback reward = std::move(S().videoCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    S().videoCallback = nullptr;
    if (!reward) return;
    // The reward and the video's count for the daily task (every offer counts) are saved as
    // one step.
    GameData::SaveAsOneStep([&] {
        reward();
        // Runs after the reward, inside the same save; when unset it is skipped.
        if (auto& counted = ADWrap::hooks().onVideoRewarded) counted();
    });
}

// Null when no engine runs; the callers then leave game time alone.
eng::FrameClock* GameClock() {
    eng::Engine* e = eng::Engine::TryCurrent();
    return e ? &e->frameClock() : nullptr;
}
}  // namespace

ADWrap::Hooks& ADWrap::hooks() {
    return S().hooks;
}

ADWrap* ADWrap::_Instance() {
    return S().instance.get();
}

void ADWrap::Init() {
    auto& s = S();
    if (s.instance) {
        Logs::Warning("ADWrap already started");
        return;
    }
    s.instance = std::make_unique<ADWrap>();
    Logs::Log("ADWrap Init");
    eng::AdService* service = Service();
    // The wrapper stays in place without a service, and ShowVideo then pays without a video.
    if (!service) {
        Logs::Warning("no rewarded-video service: every reward comes without a video");
        return;
    }
    service->Init(GameConfigWrap::Get("AdMediationAppKeyAndroid"));
    // Through the instance of the moment, so a notification never reaches a stale wrapper.
    auto with = [](auto fn) {
        if (ADWrap* w = ADWrap::_Instance()) fn(*w);
    };
    eng::AdListener l;
    l.onRewarded = [with](const eng::AdPlacement& p) { with([&](ADWrap& w) { w.onRewarded(p); }); };
    l.onVideoOpened = [with] { with([](ADWrap& w) { w.onVideoOpened(); }); };
    l.onVideoClosed = [with] { with([](ADWrap& w) { w.onVideoClosed(); }); };
    l.onShowFailed = [with](const eng::AdError& e) { with([&](ADWrap& w) { w.onShowFailed(e); }); };
    l.onAvailabilityChanged = [with](bool available) {
        with([&](ADWrap& w) { w.onAvailabilityChanged(available); });
    };
    l.onVideoStarted = [with] { with([](ADWrap& w) { w.onVideoStarted(); }); };
    l.onVideoEnded = [with] { with([](ADWrap& w) { w.onVideoEnded(); }); };
    service->SetListener(std::move(l));
    service->SetUserId(SDKUtilsWrap::GetUUID());
}

void ADWrap::ShowVideo(Callbacks::Callback callback, const std::string& clickSource) {
    // Stored before the service is asked, so a reward reported during the show call would already
    // find it. An earlier request still unpaid is dropped here.
    S().videoCallback = std::move(callback);
    if (eng::AdService* service = Service(); service && service->IsRewardedVideoAvailable()) {
        service->ShowRewardedVideo(clickSource);
        SDKUtilsWrap::SdkLogEvent(
            "ad_video_show", {{"from", clickSource}, {"adsource", eng::AdService::kIdentifier}});
        return;
    }
    SDKUtilsWrap::SdkLogEvent("ad_video_show",
                              {{"from", clickSource}, {"adsource", fullPageSource}});
    PayPendingReward();
    const std::string msg = GameLocalizationWrap::Get("NoAdsToShow");
    // The reward is paid by now, so the OK button gets NullCallback; the empty cancel callback
    // asks for a single button.
    UnsetHook::Call(S().hooks.showNoAdsDialog, "ADWrap.showNoAdsDialog", msg,
                    Callbacks::NullCallback, Callbacks::Callback());
    SDKUtilsWrap::SdkLogEvent("ad_video_noad");
}

bool ADWrap::IsVideoPrepared() {
    eng::AdService* service = Service();
    return service && service->IsRewardedVideoAvailable();
}

bool ADWrap::ShowFullPage() {
    return true;
}

void ADWrap::OnApplicationPause(bool pause) {
    // Calls before Init are dropped.
    if (!_Instance()) return;
    if (eng::AdService* service = Service()) service->OnApplicationPause(pause);
}

bool ADWrap::HasPendingReward() {
    return bool(S().videoCallback);
}

void ADWrap::onRewarded(const eng::AdPlacement& placement) {
    Logs::Info("rewarded video: reward earned", placement.placementName, placement.rewardName,
               placement.rewardAmount);
    // If the service reports a reward twice with no new request in between, the second call finds
    // nothing pending and pays nothing.
    PayPendingReward();
    SDKUtilsWrap::SdkLogEvent("ad_video_over", {{"source", eng::AdService::kIdentifier}});
}

void ADWrap::onVideoOpened() {
    Logs::Info("rewarded video: opened");
    // Only the first opening records the state. A second one before a close would otherwise record
    // the muted sound and a time scale of 0, and closing would bring those back.
    if (!m_holding) {
        m_holding = true;
        m_soundOpen = SoundManager::GetSoundSwitch();
        if (eng::FrameClock* clock = GameClock()) m_timeScale = clock->timeScale();
    }
    SoundManager::ChangeSoundSwitchTemp(false);
    if (eng::FrameClock* clock = GameClock()) clock->SetTimeScale(0);
}

void ADWrap::onVideoClosed() {
    Logs::Info("rewarded video: closed");
    // A close with no opening before it must not write old values over the present sound and time
    // scale.
    if (!m_holding) return;
    m_holding = false;
    // As they were: a player who had switched the sound off keeps it off.
    SoundManager::ChangeSoundSwitchTemp(m_soundOpen);
    if (eng::FrameClock* clock = GameClock()) clock->SetTimeScale(m_timeScale);
}

void ADWrap::onShowFailed(const eng::AdError& error) {
    // The callback stays pending until a reward is reported or the next request replaces it.
    Logs::Log("rewarded video: show failed", error.code, error.description);
}

void ADWrap::onAvailabilityChanged(bool available) {
    Logs::Info("rewarded video: availability changed", available);
}

void ADWrap::onVideoStarted() {
    // Sound and time follow opened and closed; started and ended are just logged.
    Logs::Info("rewarded video: started");
}

void ADWrap::onVideoEnded() {
    Logs::Info("rewarded video: ended");
}
