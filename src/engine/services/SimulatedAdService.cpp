/*
 * Runs a cycle from Idle through Loading, Ready, Playing and EndCard back to Loading, with one
 * timer shared by the timed states. Init and ShowRewardedVideo start it off, and Advance counts
 * down, posts the notices and moves on. The overlay is only a view: it is fed from the timer after
 * each tick and gives back nothing but close clicks.
 */
#include "engine/services/SimulatedAdService.h"

#include "engine/scene/Engine.h"
#include "engine/services/VideoOverlay.h"

namespace eng {

// The overlay object belongs to the scene, so without this it would stay up after the service is
// gone.
SimulatedAdService::~SimulatedAdService() {
    HideOverlay();
}

void SimulatedAdService::Init(const std::string& appKey) {
    AdService::Init(appKey);
    PostAvailability(false);
    StartLoading(m_timing.firstReady);
}

void SimulatedAdService::StartLoading(double seconds) {
    m_state = State::Loading;
    m_timer = seconds;
}

void SimulatedAdService::ShowRewardedVideo(const std::string& placement) {
    if (m_state != State::Ready) {
        PostShowFailed(m_state == State::Idle ? "service not started" : "no video ready yet");
        return;
    }
    // Kept because the reward is posted only when the countdown ends, after this call has
    // returned.
    m_placement = placement;
    m_state = State::Playing;
    m_timer = m_timing.video;
    PostAvailability(false);
    Post(NoticeKind::Opened);
    Post(NoticeKind::Started);
    ShowOverlay();
}

void SimulatedAdService::CloseVideo() {
    if (m_state != State::Playing && m_state != State::EndCard) return;
    HideOverlay();
    Post(NoticeKind::Closed);
    StartLoading(m_timing.reload);
}

// A close click is handled before the timer, so one read in the tick that would end the countdown
// still closes without a reward. The same tick's dt then already counts against the reload: 4 s
// with a dt of 0.1 leaves 3.9.
void SimulatedAdService::Advance(double dt) {
    if (VideoOverlay* o = overlay(); o && o->TakeCloseClick()) CloseVideo();
    switch (m_state) {
        case State::Idle:
        case State::Ready:
            break;
        case State::Loading:
            m_timer -= dt;
            if (m_timer <= 0) {
                m_state = State::Ready;
                m_timer = 0;
                PostAvailability(true);
            }
            break;
        case State::Playing:
            m_timer -= dt;
            if (m_timer <= 0) {
                Post(NoticeKind::Ended);
                PostRewarded(m_placement);
                m_state = State::EndCard;
                m_timer = m_timing.endCard;
            }
            break;
        case State::EndCard:
            m_timer -= dt;
            if (m_timer <= 0) CloseVideo();
            break;
    }
    UpdateOverlay();
}

VideoOverlay* SimulatedAdService::overlay() const {
    GameObject* go = m_overlayObject.Get();
    return go ? go->GetComponent<VideoOverlay>() : nullptr;
}

void SimulatedAdService::ShowOverlay() {
    HideOverlay();
    // Without a running engine no overlay is made, yet the timers and notices go on as usual.
    if (Engine* e = Engine::TryCurrent())
        m_overlayObject = &VideoOverlay::Create(e->scene())->gameObject();
    UpdateOverlay();
}

void SimulatedAdService::HideOverlay() {
    GameObject* go = m_overlayObject.Get();
    m_overlayObject.Reset();
    if (!go) return;
    go->scene().Destroy(go);  // off the screen and out of the input at once
}

void SimulatedAdService::UpdateOverlay() {
    VideoOverlay* o = overlay();
    if (!o) return;
    if (m_state == State::Playing)
        o->SetProgress(m_timer, m_timing.video, false);
    else if (m_state == State::EndCard)
        o->SetProgress(0, m_timing.video, true);
}

}  // namespace eng
