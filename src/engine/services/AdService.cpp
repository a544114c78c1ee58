/*
 * Holds the part that the concrete services share: the start state and the delivery of queued
 * notices to the listener. The services post notices as things happen, and a later pump takes them
 * off the front one at a time and calls the callback that matches the kind.
 */
#include "engine/services/AdService.h"

#include <exception>

#include "engine/core/Log.h"

namespace eng {

void AdService::Init(const std::string& appKey) {
    m_appKey = appKey;
    m_initialised = true;
}

void AdService::Pump() {
    // The count is fixed at the start: with 2 notices queued and a handler that posts 1 more, the
    // loop runs twice and leaves 1. The emptiness test covers a handler that pumps again and
    // drains the queue.
    for (size_t n = m_queue.size(); n > 0 && !m_queue.empty(); --n) {
        const Notice notice = std::move(m_queue.front());
        // Popped before delivery, so a handler that throws or pumps again does not get the same
        // notice twice.
        m_queue.pop_front();
        try {
            Deliver(notice);
        } catch (const std::exception& e) {
            EngineLog::Error(std::string("rewarded-video notification failed: ") + e.what());
        }
    }
}

void AdService::Deliver(const Notice& n) {
    // A copy: a handler may replace the listener while it runs.
    const AdListener l = m_listener;
    switch (n.kind) {
        case NoticeKind::Opened:
            if (l.onVideoOpened) l.onVideoOpened();
            break;
        case NoticeKind::Closed:
            if (l.onVideoClosed) l.onVideoClosed();
            break;
        case NoticeKind::Rewarded:
            if (l.onRewarded) l.onRewarded(n.placement);
            break;
        case NoticeKind::ShowFailed:
            if (l.onShowFailed) l.onShowFailed(n.error);
            break;
        case NoticeKind::Availability:
            if (l.onAvailabilityChanged) l.onAvailabilityChanged(n.available);
            break;
        case NoticeKind::Started:
            if (l.onVideoStarted) l.onVideoStarted();
            break;
        case NoticeKind::Ended:
            if (l.onVideoEnded) l.onVideoEnded();
            break;
    }
}

}  // namespace eng
