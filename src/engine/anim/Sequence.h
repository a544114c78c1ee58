#pragma once
// A timeline of tweens, pauses and callbacks that plays as one tween. A tween added to a
// sequence stops running on its own: the sequence moves it, and killing the sequence kills
// it. Build the whole timeline in the call that creates the sequence; once the sequence has
// been advanced it no longer takes new entries. Sequences loop like tweens (restart plays
// the timeline again from its start values, yoyo plays it backwards; incremental loops as
// restart) and may nest. The playhead moves linearly: a sequence has no ease of its own.
#include <functional>
#include <utility>

#include "engine/anim/Tween.h"

namespace eng {

class Sequence : public Tween {
  public:
    Sequence() = default;

    // Adds `tween` at the current end of the timeline.
    Sequence& Append(Tween tween);
    // Adds `tween` at the start time of the tween or callback added last (0 when none).
    Sequence& Join(Tween tween);
    // Adds `tween` at `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, Tween tween);
    // A pause at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    // A pause before everything added so far, which moves later.
    Sequence& PrependInterval(float seconds);
    // Calls `fn` when the playhead reaches the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

    // The settings of Tween, returning the sequence for chaining.
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(count, type));
    }
    Sequence& SetTarget(Handle<Object> t) { return Chain(Tween::SetTarget(t)); }
    Sequence& OnComplete(std::function<void()> fn) {
        return Chain(Tween::OnComplete(std::move(fn)));
    }
    Sequence& OnUpdate(std::function<void()> fn) { return Chain(Tween::OnUpdate(std::move(fn))); }
    Sequence& OnStepComplete(std::function<void()> fn) {
        return Chain(Tween::OnStepComplete(std::move(fn)));
    }
    Sequence& OnKill(std::function<void()> fn) { return Chain(Tween::OnKill(std::move(fn))); }

  private:
    friend class TweenManager;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
    Sequence& Chain(Tween&) { return *this; }
    // Adds `tween` at `seconds` on the timeline; false (and a logged error) when it cannot.
    bool Add(double seconds, Tween tween);
};

}  // namespace eng
