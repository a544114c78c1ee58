#pragma once
// Owns and advances every tween of a run. It lives in the run's context
// (TweenManager::Current()) and is added to the engine once (Install) as a frame system:
// each frame, after the component updates, it advances every running tween by the frame
// clock's delta, so a time scale of 0 freezes them all.
//
// A tween is first advanced by the first tween pass that begins after it was made: made in
// a component's update, it moves that same frame; made inside a tween callback or later in
// the frame, it moves the next frame. Kills during a pass only mark records; they are
// recycled after the pass, so killing from any callback is safe. Records are pooled, so
// running tweens cost no allocation per frame. The engine must go before its context.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenRecord.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"

namespace eng {

class TweenManager : public IFrameSystem {
  public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();
    // Adds the current context's manager to `engine` (once, however often it is called).
    static void Install(Engine& engine);

    void OnPostUpdate(float dt) override { Advance(dt); }

    // One tween pass: advances every running root tween by `dt` seconds (the engine calls
    // this; tests without an engine may call it directly).
    void Advance(float dt);

    // Root tweens and sequences still alive (nested ones are counted in their sequence).
    int ActiveCount() const;
    // Kills every tween whose target is `target`, nested ones included (their sequence
    // plays on without them); with `complete`, root ones jump to their end first.
    int KillTweensOf(Handle<Object> target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(Handle<Object> target) const;
    // Records in the pool, live or free (for tests and benchmarks of the pool).
    size_t PoolSize() const { return m_records.size(); }

    // --- module internals (Tween, Sequence, Tweens, TransformTweens) ---
    // A value tween through `access`; `param` is its end value, amount or strength.
    Tween CreateValue(TweenAccessor access, TweenVec param, float duration, TweenMode mode);
    Sequence CreateSequence();
    static Tween HandleOf(const TweenRecord& r) { return Tween(r.index, r.generation); }
    static TweenRecord* RecordOf(const Tween& t) { return t.Record(); }
    TweenRecord* Resolve(uint32_t index, uint32_t generation);
    TweenRecord& At(uint32_t index) { return m_records[index]; }
    // Kills `r` and everything nested in it; `notify` runs their OnKill callbacks.
    void Kill(TweenRecord& r, bool notify);
    void Complete(TweenRecord& r);
    // Nests `child` in `seq` at `at` seconds; false with a logged reason when it cannot.
    bool Nest(TweenRecord& seq, TweenRecord& child, double at);
    bool NestCallback(TweenRecord& seq, std::function<void()> fn, double at);
    // Whether the timeline of `seq` may still change; logs why not.
    bool CanEdit(const TweenRecord& seq) const;
    // The engine's seeded source when there is an engine, else the manager's own.
    Random& random();

  private:
    TweenRecord& Create(bool sequence);
    static std::vector<SequenceItem>::iterator Slot(TweenRecord& seq, double at);
    void Step(TweenRecord& r, double dt);
    void MarkKilled(TweenRecord& r, bool notify);
    void DeliverKills(TweenRecord& r);
    void Free(TweenRecord& r);
    void Compact();

    std::deque<TweenRecord> m_records;  // a deque keeps records in place while it grows
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_active;   // roots in creation order
    std::vector<uint32_t> m_pending;  // made during a pass; join after it
    bool m_updating = false;
    // A root was killed or nested since the last compaction: the list needs one.
    bool m_rootsChanged = false;
    Random m_random{0x7a11};
};

}  // namespace eng
