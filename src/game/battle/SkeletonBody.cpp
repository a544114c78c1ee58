/*
 * Adapts a skeleton animation to the interface the defender driver uses, passing commands down to
 * track 0 and its events back up to one listener. The animation is held by handle and looked up on
 * every call, so once it is gone commands do nothing and queries return empty or zero.
 */
#include "game/battle/SkeletonBody.h"

SkeletonBody::SkeletonBody(eng::SkeletonAnimation& anim) : m_anim(&anim) {
    // Both callbacks capture `this`, so their ids are kept for the destructor to remove them.
    m_eventId = anim.AddEventListener(
        [this](const eng::SkeletonTrackEntry& entry, const std::string& event) {
            if (entry.track == 0 && m_listener) m_listener->OnSkeletonEvent(event);
        });
    m_completeId = anim.AddCompleteListener([this](const eng::SkeletonTrackEntry& entry) {
        eng::SkeletonAnimation* a = m_anim.Get();
        // The flag is true only if the finished entry is still the current one on track 0; it is
        // false when another has taken its place.
        if (entry.track == 0 && m_listener && a)
            m_listener->OnSkeletonComplete(entry.animation, a->GetCurrent(0) == &entry);
    });
}

SkeletonBody::~SkeletonBody() {
    if (eng::SkeletonAnimation* a = m_anim.Get()) {
        a->RemoveListener(m_eventId);
        a->RemoveListener(m_completeId);
    }
}

void SkeletonBody::PlayAnimation(std::string_view name, bool loop) {
    if (eng::SkeletonAnimation* a = m_anim.Get()) a->SetAnimation(0, name, loop);
}

std::string_view SkeletonBody::CurrentAnimation() const {
    eng::SkeletonAnimation* a = m_anim.Get();
    return a ? a->CurrentAnimation(0) : std::string_view();
}

// Changes the entry already playing, without restarting it.
void SkeletonBody::SetCurrentLoop(bool loop) {
    if (eng::SkeletonAnimation* a = m_anim.Get())
        if (eng::SkeletonTrackEntry* e = a->GetCurrent(0)) e->loop = loop;
}

void SkeletonBody::SetAnimationTimeScale(float scale) {
    if (eng::SkeletonAnimation* a = m_anim.Get()) a->timeScale = scale;
}

// With "attack" playing, a call for "attack" at 1.5 sets 1.5; with any other animation playing,
// the same call sets 1.
void SkeletonBody::FitTimeScale(std::string_view animation, float scale) {
    if (eng::SkeletonAnimation* a = m_anim.Get())
        a->timeScale = a->CurrentAnimation(0) == animation ? scale : 1.f;
}

float SkeletonBody::AnimationDuration(std::string_view name) const {
    eng::SkeletonAnimation* a = m_anim.Get();
    return a ? a->AnimationDuration(name) : 0.f;
}
