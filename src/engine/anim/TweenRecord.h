#pragma once
// The pooled state of one tween or sequence and the timeline logic that moves it. Internal
// to the tween module: everything else goes through Tween, Sequence, Tweens and
// TransformTweens. Records live in the TweenManager's pool and are reused; a reused record
// gets a new generation so old handles stop resolving.
//
// Time model: a record's local time runs from 0 over its delay and then over its loops
// (delay + duration x loops). Root records are moved by the manager, nested ones by their
// sequence, which can also move them backwards (yoyo) or rewind them (restart).
#include <cstdint>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class TweenManager;

// Up to four animated numbers: a float, Vec2, Vec3 or Color.
struct TweenVec {
    float v[4] = {0, 0, 0, 0};
    TweenVec operator+(const TweenVec& o) const {
        return {{v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2], v[3] + o.v[3]}};
    }
    TweenVec operator-(const TweenVec& o) const {
        return {{v[0] - o.v[0], v[1] - o.v[1], v[2] - o.v[2], v[3] - o.v[3]}};
    }
    TweenVec operator*(float s) const { return {{v[0] * s, v[1] * s, v[2] * s, v[3] * s}}; }
};

inline TweenVec ToTweenVec(float f) {
    return {{f, 0, 0, 0}};
}
inline TweenVec ToTweenVec(Vec2 p) {
    return {{p.x, p.y, 0, 0}};
}
inline TweenVec ToTweenVec(Vec3 p) {
    return {{p.x, p.y, p.z, 0}};
}
inline TweenVec ToTweenVec(Color c) {
    return {{c.r, c.g, c.b, c.a}};
}
template <class T>
T FromTweenVec(const TweenVec& t);
template <>
inline float FromTweenVec<float>(const TweenVec& t) {
    return t.v[0];
}
template <>
inline Vec2 FromTweenVec<Vec2>(const TweenVec& t) {
    return {t.v[0], t.v[1]};
}
template <>
inline Vec3 FromTweenVec<Vec3>(const TweenVec& t) {
    return {t.v[0], t.v[1], t.v[2]};
}
template <>
inline Color FromTweenVec<Color>(const TweenVec& t) {
    return {t.v[0], t.v[1], t.v[2], t.v[3]};
}

template <class T>
struct TweenAccess {
    using Value = T;
    std::function<T()> get;
    std::function<void(T)> set;
};
// No value at all (a wait, a sequence) or the typed getter and setter.
using TweenAccessor = std::variant<std::monostate, TweenAccess<float>, TweenAccess<Vec2>,
                                   TweenAccess<Vec3>, TweenAccess<Color>>;

enum class TweenMode : uint8_t {
    To,     // from the start value to the end value
    By,     // adds its change to whatever the value is (several may run on one value)
    Punch,  // swings out towards `param` and back, ending where it started
    Shake,  // jitters randomly within `param`, ending where it started
};

struct SequenceItem {
    double at = 0;
    uint32_t child = UINT32_MAX;  // UINT32_MAX: a callback
    std::function<void()> callback;
};

class TweenRecord {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    // --- identity ---
    uint32_t index = 0;
    uint32_t generation = 1;
    uint32_t parent = kNone;  // the sequence this record is nested in
    bool inUse = false;
    bool isSequence = false;

    // --- state ---
    bool killed = false;
    bool notifyKill = false;  // killed with callbacks, OnKill not yet delivered
    bool paused = false;
    bool launched = false;  // advanced at least once
    bool started = false;   // delay over, start values taken
    bool finished = false;  // all loops played (in this pass of the parent's timeline)
    bool busy = false;      // a root record inside its own advance
    bool completeRequested = false;
    bool loopPending = false;  // a loop ended; the next begins when time moves past it
    double time = 0;           // local time, delay included
    int completedLoops = 0;

    // --- settings ---
    float delay = 0;
    float duration = 0;  // one loop; a sequence: its timeline
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool relative = false;
    bool from = false;
    TweenMode mode = TweenMode::To;
    Handle<Object> target;
    std::function<void()> onComplete, onUpdate, onStepComplete, onKill;

    // --- value ---
    TweenAccessor access;
    TweenVec param;      // end value, amount, punch or shake strength as given
    TweenVec start;      // value at the start (To, Punch, Shake)
    TweenVec end;        // value at the end of the first loop (To)
    TweenVec applied;    // what a By tween has added so far
    float vibrato = 10;  // punch and shake: swings per second
    float spread = 0;    // punch: elasticity 0..1; shake: randomness in degrees
    bool fadeOut = true;
    std::vector<TweenVec> shakePoints;

    // --- sequence ---
    std::vector<SequenceItem> items;  // sorted by time; equal times keep the order added
    double lastAt = 0;                // where Join puts the next tween
    double head = -1;                 // playhead in the current loop; -1 before its start

    double LoopLength() const { return duration; }
    double TotalLength() const { return loops < 0 ? kForever : delay + double(duration) * loops; }
    bool CanChangeTiming() const { return parent == kNone && !launched; }

    // Moves the local time forwards to `newTime` (clamped to the end): starts, loops,
    // values and callbacks in order. Returns at once if a callback killed the record.
    void Advance(TweenManager& m, double newTime);
    // Moves the local time backwards (nested records in a yoyo sequence): values only.
    void Retreat(TweenManager& m, double newTime);
    // Back to local time 0 for the next loop of the parent: values return to their start,
    // a By tween keeps what it added.
    void Rewind(TweenManager& m);
    // Clears everything for reuse (keeps vector capacity) and bumps the generation.
    void Recycle();
    // Runs a callback slot so that the callback may kill or complete tweens, or replace
    // the slot, without pulling the function out from under itself.
    static void Fire(std::function<void()>& slot);

  private:
    void Launch(TweenManager& m);
    void Start(TweenManager& m);
    // Sets the state at position `w` (0..duration) of loop `k`.
    void ApplyAt(TweenManager& m, int k, double w);
    // Starts the next loop if one is pending (a restarting sequence rewinds its entries).
    void BeginLoop(TweenManager& m);
    void RewindItems(TweenManager& m);
    void MoveHead(TweenManager& m, double to);
    TweenVec Read() const;
    void Write(const TweenVec& value);
    TweenVec PunchOffset(float e) const;
    TweenVec ShakeOffset(float e) const;
    void MakeShakePoints(TweenManager& m);
    // Puts the value back where it was before the tween moved it (walking backwards past
    // the start).
    void ApplyStart(TweenManager& m);
};

}  // namespace eng
