#pragma once
// A handle to a running tween (or sequence) of the current context's TweenManager. Copy it
// freely and keep it as long as you like: once the tween has completed or been killed, and
// its slot reused, every call through the handle is a harmless no-op (IsActive() false).
//
// Set a tween up in the same call that creates it: delay, loops, relative and from take
// effect only before it has started; ease, target and callbacks may change at any time.
// Callbacks run on the main thread inside the tween pass; they may create, kill or complete
// tweens (this one included) but should not replace their own callback while it runs.
#include <cstdint>
#include <functional>

#include "engine/anim/Ease.h"
#include "engine/core/Object.h"

namespace eng {

class TweenRecord;

// What happens at the end of each loop: start over, run back, or start over from where the
// last loop ended (the value keeps growing by the change each loop).
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
  public:
    Tween() = default;

    // Alive: neither completed nor killed. A tween nested in a sequence is alive while its
    // sequence is (unless it was killed by target).
    bool IsActive() const;
    // Alive and not paused.
    bool IsPlaying() const;
    // Seconds played past the delay, over all loops so far.
    float Elapsed() const;
    // Length of one loop in seconds (a sequence: its whole timeline).
    float Duration() const;
    int CompletedLoops() const;
    Handle<Object> target() const;

    // Seconds to wait before starting (the start value is taken when the delay is over).
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // `count` loops in all (1 = play once, -1 = forever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Runs from the given value to the current one: the value jumps to the given one when
    // the tween is first advanced (before its delay, so nothing flashes) and animates back.
    Tween& From();
    // The object or component the tween animates. The tween dies quietly (no callbacks)
    // once the target is gone, and Tweens::KillTweensOf(target) finds it.
    Tween& SetTarget(Handle<Object> target);
    // Once, after the last loop (not when killed).
    Tween& OnComplete(std::function<void()> fn);
    // After every step that changed the value.
    Tween& OnUpdate(std::function<void()> fn);
    // At the end of every loop, the last one included.
    Tween& OnStepComplete(std::function<void()> fn);
    // When the tween dies by Kill, KillTweensOf, KillAll or after completing.
    Tween& OnKill(std::function<void()> fn);

    // Stops the tween where it is; with `complete`, jumps to its end first (Complete()).
    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Jumps to the end (an endless loop: to the end of the current loop), firing the step,
    // update and complete callbacks and a sequence's callbacks on the way, then dies. Not
    // for a tween nested in a sequence (the sequence owns its timing).
    void Complete();

    bool operator==(const Tween&) const = default;

  protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(uint32_t index, uint32_t generation) : m_index(index), m_gen(generation) {}
    TweenRecord* Record() const;

    uint32_t m_index = 0;
    uint32_t m_gen = 0;  // 0: a null handle
};

}  // namespace eng
