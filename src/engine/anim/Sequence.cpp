/*
 * Builds a sequence by placing tweens, gaps and callbacks at times within its record. Append uses
 * the record's duration as the start time and Join uses lastAt, while Insert takes the caller's
 * time; all three go through Add to the manager's Nest. The record is looked up anew in each call,
 * since it may be gone by then.
 */
#include "engine/anim/Sequence.h"

#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"

namespace eng {

bool Sequence::Add(double seconds, Tween tween) {
    TweenRecord* seq = Record();
    TweenRecord* child = tween.Record();
    if (!seq || !child) {
        EngineLog::Error("tweens: cannot add to the sequence: the sequence or the tween is gone");
        return false;
    }
    return TweenManager::Current().Nest(*seq, *child, seconds);
}

Sequence& Sequence::Append(Tween tween) {
    // Read before nesting, so the tween starts where the sequence ended until now.
    if (TweenRecord* r = Record()) Add(r->duration, tween);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenRecord* r = Record()) Add(r->lastAt, tween);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    Add(seconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRecord* r = Record();
    // Intervals change the record directly rather than through Nest, so they must ask for
    // permission themselves.
    if (!r || !TweenManager::Current().CanEdit(*r)) return *this;
    if (std::isfinite(seconds) && seconds > 0) r->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenRecord* r = Record();
    if (!r || !TweenManager::Current().CanEdit(*r)) return *this;
    if (!std::isfinite(seconds) || seconds <= 0) return *this;
    // Items, duration and lastAt move together, so a later Join still lines up: prepending 1
    // second moves an item from 0.5 to 1.5.
    for (SequenceItem& it : r->items) it.at += seconds;
    r->duration += seconds;
    r->lastAt += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenRecord* r = Record())
        TweenManager::Current().NestCallback(*r, std::move(fn), r->duration);
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (TweenRecord* r = Record()) TweenManager::Current().NestCallback(*r, std::move(fn), seconds);
    return *this;
}

}  // namespace eng
