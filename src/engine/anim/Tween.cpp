/*
 * Calls on a handle look its record up again by index and generation, and do nothing or return a
 * neutral value when the record is gone. Setters write into the record and return the handle so
 * calls can be chained; changes that would upset timing already under way are ignored. Kill and
 * Complete go on to the manager, which owns the order of callbacks and the freeing of records.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"

namespace eng {

// Generation 0 is answered without asking for the current context, so a default handle can be
// queried without one.
TweenRecord* Tween::Record() const {
    return m_gen ? TweenManager::Current().Resolve(m_index, m_gen) : nullptr;
}

// A killed record can still be resolved until the manager next compacts its list, so the flag has
// to be tested as well.
bool Tween::IsActive() const {
    const TweenRecord* r = Record();
    return r && !r->killed;
}

bool Tween::IsPlaying() const {
    const TweenRecord* r = Record();
    return r && !r->killed && !r->paused;
}

float Tween::Elapsed() const {
    const TweenRecord* r = Record();
    // The record's clock includes the delay: 0.3 seconds into a 0.5 second delay gives 0, not
    // -0.2.
    return r ? float(std::max(0.0, r->time - r->delay)) : 0.f;
}

float Tween::Duration() const {
    const TweenRecord* r = Record();
    return r ? r->duration : 0.f;
}

int Tween::CompletedLoops() const {
    const TweenRecord* r = Record();
    return r ? r->completedLoops : 0;
}

Handle<Object> Tween::target() const {
    const TweenRecord* r = Record();
    return r ? r->target : Handle<Object>();
}

Tween& Tween::SetDelay(float seconds) {
    TweenRecord* r = Record();
    if (!r) return *this;
    // The delay may still change while the tween is waiting it out, but not once it is nested,
    // because the sequence has already sized its timeline from this tween's length.
    if (r->parent != TweenRecord::kNone || r->started) {
        EngineLog::Warning("tweens: a delay set after the start or inside a sequence is ignored");
        return *this;
    }
    r->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) {
        if (int(ease) < 0 || int(ease) >= kEaseCount) {
            EngineLog::Warning("tweens: unknown ease " + std::to_string(int(ease)) +
                               "; default used");
            ease = kDefaultEase;
        }
        r->ease = ease;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    TweenRecord* r = Record();
    if (!r) return *this;
    if (!r->CanChangeTiming()) {
        EngineLog::Warning("tweens: loops set after the start or inside a sequence are ignored");
        return *this;
    }
    // A count of 0 plays once, and any negative count becomes -1.
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenRecord* r = Record();
    if (r && !r->started) r->relative = relative;
    return *this;
}

Tween& Tween::From() {
    TweenRecord* r = Record();
    if (!r) return *this;
    // The test is on launched, not started: the first advance already writes the From value, ahead
    // of the delay.
    if (r->isSequence || r->mode != TweenMode::To || r->launched) {
        EngineLog::Warning("tweens: From applies to a plain value tween before it runs; ignored");
        return *this;
    }
    r->from = true;
    return *this;
}

Tween& Tween::SetTarget(Handle<Object> target) {
    if (TweenRecord* r = Record()) r->target = target;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenRecord* r = Record();
    if (!r) return;
    // Complete refuses nested tweens, so for those a kill with `complete` is a plain kill.
    if (complete && r->parent == TweenRecord::kNone)
        TweenManager::Current().Complete(*r);
    else
        TweenManager::Current().Kill(*r, true);
}

void Tween::Pause() {
    if (TweenRecord* r = Record()) r->paused = true;
}

void Tween::Play() {
    if (TweenRecord* r = Record()) r->paused = false;
}

void Tween::Complete() {
    if (TweenRecord* r = Record()) TweenManager::Current().Complete(*r);
}

}  // namespace eng
