/*
 * Plays a tween record: an absolute time comes in and a value goes out through the target's
 * accessor. Advance moves a record forwards: Launch once before the delay, Start once after it,
 * then ApplyAt for each loop the time has reached, with the callbacks fired in between. A sequence
 * runs the same path, but its ApplyAt moves a playhead, and MoveHead then calls Advance or Retreat
 * on the nested records. Retreat and Rewind keep the captured start values, so a replay begins
 * from the same place. Callbacks can kill a record midway, so the steps check `killed` again after
 * running them.
 */
#include "engine/anim/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/anim/TweenManager.h"

namespace eng {
namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

// The callback is moved out before the call, so replacing it from inside doesn't destroy the
// function being run, and firing the same slot again meanwhile does nothing. Afterwards it goes
// back, unless the callback stored a new one.
void TweenRecord::Fire(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

// With a dead target the last known start value is returned, so the getter is never called on a
// vanished object.
TweenVec TweenRecord::Read() const {
    if (target.IsDead()) return start;
    return std::visit(
        [](const auto& a) -> TweenVec {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>)
                return {};
            else
                return a.get ? ToTweenVec(a.get()) : TweenVec{};
        },
        access);
}

void TweenRecord::Write(const TweenVec& value) {
    if (target.IsDead()) return;
    std::visit(
        [&](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (!std::is_same_v<A, std::monostate>)
                if (a.set) a.set(FromTweenVec<typename A::Value>(value));
        },
        access);
}

void TweenRecord::Launch(TweenManager& m) {
    launched = true;
    if (isSequence) {
        // "From" tweens anywhere in the timeline show their first value from the outset.
        for (const SequenceItem& it : items) {
            if (it.child == kNone) continue;
            TweenRecord& c = m.At(it.child);
            if (!c.killed && !c.launched) c.Launch(m);
        }
        return;
    }
    // Swaps the roles for a "from" tween: the current value becomes the end. With a current value
    // of 10 and a param of 3, it runs from 3 to 10, or from 13 to 10 when relative.
    if (from && mode == TweenMode::To) {
        end = Read();
        start = relative ? end + param : param;
        Write(start);
    }
}

void TweenRecord::Start(TweenManager& m) {
    started = true;
    if (isSequence) return;
    switch (mode) {
        case TweenMode::To:
            // An ordinary tween reads its start only now, so changes made to the value during the
            // delay count. A "from" tween already has both ends from Launch.
            if (!from) {
                start = Read();
                end = relative ? start + param : param;
            }
            break;
        case TweenMode::By:
            applied = {};
            break;
        case TweenMode::Punch:
            start = Read();
            break;
        case TweenMode::Shake:
            start = Read();
            MakeShakePoints(m);
            break;
    }
}

void TweenRecord::MakeShakePoints(TweenManager& m) {
    shakePoints.clear();
    // One point per swing and at least two: a vibrato of 10 over 0.5 seconds gives 5 points.
    const int n = std::max(2, int(std::lround(vibrato * duration)));
    Random& rnd = m.random();
    // Each point swings roughly opposite to the last, turned by up to `spread` degrees; a
    // single number (an angle) follows the cosine of that walk.
    const bool single = std::holds_alternative<TweenAccess<float>>(access);
    // A single number starts within half of `spread` of zero degrees, so with a spread of 90 the
    // first cosine is at least about 0.7 and the first swing is clearly visible.
    float angle = single ? rnd.Range(-spread, spread) * 0.5f : rnd.Range(0.f, 360.f);
    for (int i = 0; i < n; ++i) {
        if (i > 0) angle += 180 + rnd.Range(-spread, spread);
        // For 5 points the fading factors are 1, 0.8, 0.6, 0.4 and 0.2.
        const float mag = fadeOut ? float(n - i) / float(n) : 1.f;
        const float c = std::cos(angle * kPi / 180) * mag, s = std::sin(angle * kPi / 180) * mag;
        shakePoints.push_back({{param.v[0] * c, param.v[1] * s, param.v[2] * c, param.v[3] * s}});
    }
}

// A sine of `swings` half waves under a falling line. With 3 swings, a spread of 0.5 and e = 0.5,
// the sine is -1, `spread` halves it and the line halves it again, giving -0.25 of `param`. Only
// the swings past the start are scaled by `spread`.
TweenVec TweenRecord::PunchOffset(float e) const {
    e = Clamp01(e);
    const int swings = std::max(1, int(std::lround(vibrato * duration)));
    float s = std::sin(kPi * float(swings) * e);
    if (s < 0) s *= spread;
    return param * (s * (1 - e));
}

TweenVec TweenRecord::ShakeOffset(float e) const {
    const size_t n = shakePoints.size();
    if (n == 0) return {};
    // The points sit evenly between a still start and a still end.
    const double pos = double(Clamp01(e)) * double(n + 1);
    // With 5 points, e = 0.25 gives pos 1.5, halfway between the first and second points.
    const size_t i = std::min(size_t(pos), n);
    const float frac = float(pos - double(i));
    auto point = [&](size_t j) { return j == 0 || j > n ? TweenVec{} : shakePoints[j - 1]; };
    return point(i) + (point(i + 1) - point(i)) * frac;
}

// Shows loop `k` (from 0) at `w` seconds into it. Odd yoyo loops are mirrored in time, so the ease
// runs backwards as well.
void TweenRecord::ApplyAt(TweenManager& m, int k, double w) {
    const bool back = loopType == LoopType::Yoyo && k % 2 == 1;
    if (isSequence) {
        MoveHead(m, back ? duration - w : w);
        return;
    }
    double f = duration > 0 ? w / duration : 1.0;
    if (back) f = 1 - f;
    const float e = Evaluate(ease, float(f));
    switch (mode) {
        case TweenMode::To: {
            TweenVec a = start, b = end;
            // Each loop is shifted by the whole change: from 0 to 10, loop 2 runs from 20 to 30.
            if (loopType == LoopType::Incremental && k > 0) {
                const TweenVec shift = (end - start) * float(k);
                a = a + shift;
                b = b + shift;
            }
            // The ends are written exactly, not through the arithmetic.
            Write(e == 1 ? b : e == 0 ? a : a + (b - a) * e);
            break;
        }
        case TweenMode::By: {
            // Only the difference from what was already applied is written, so other changes to
            // the value survive. With a param of 90, halfway through loop 1 (linear) the wanted
            // total is 135. Yoyo loops don't add up, as the eased part itself returns to 0.
            const float loopsDone = loopType == LoopType::Yoyo ? 0.f : float(k);
            const TweenVec want = param * (loopsDone + e);
            Write(Read() + (want - applied));
            applied = want;
            break;
        }
        case TweenMode::Punch:
            Write(e == 1 ? start : start + PunchOffset(e));
            break;
        case TweenMode::Shake:
            Write(e == 1 ? start : start + ShakeOffset(e));
            break;
    }
}

void TweenRecord::ApplyStart(TweenManager& m) {
    if (isSequence) {
        MoveHead(m, 0);
    } else if (mode == TweenMode::By) {
        Write(Read() - applied);
        applied = {};
    } else {
        Write(start);
    }
}

// `newTime` is absolute and includes the delay; it isn't a step.
void TweenRecord::Advance(TweenManager& m, double newTime) {
    if (killed) return;
    if (!launched) {
        Launch(m);
        if (killed) return;
    }
    const double total = TotalLength();
    const bool atEnd = newTime >= total;
    if (atEnd) newTime = total;
    time = newTime;
    if (newTime < delay) return;
    if (!started) {
        Start(m);
        if (killed) return;
    }
    const double length = duration;
    const double played = newTime - delay;
    bool looped = false;
    // Each loop passed in this call gets its end value and its step callback, even when one long
    // step crosses several. With length 1, 3 loops, no delay and time 2.5, two loops complete here
    // and the block below shows loop 2 at 0.5.
    while (!finished) {
        // A zero-length endless loop plays one round per advance instead of spinning.
        const bool loopDone =
            atEnd || (length > 0 ? played >= (completedLoops + 1) * length : !looped);
        if (!loopDone) break;
        looped = true;
        BeginLoop(m);
        if (killed) return;
        ApplyAt(m, completedLoops, length);
        if (killed) return;
        ++completedLoops;
        // The rewind waits until the next loop really begins, so a sequence stopping exactly on a
        // boundary keeps showing its end.
        loopPending = true;
        Fire(onStepComplete);
        if (killed) return;
        if (loops >= 0 && completedLoops >= loops) {
            finished = true;
            loopPending = false;
        }
    }
    if (!finished) {
        // Exactly on a loop boundary the next loop has not begun: the last one's end shows.
        const double w = played - completedLoops * length;
        if (!looped || (length > 0 && w > 0)) {
            BeginLoop(m);
            if (killed) return;
            ApplyAt(m, completedLoops, std::clamp(w, 0.0, length));
            if (killed) return;
        }
    }
    // Fires once per call however many loops were passed, and before the completion callback.
    Fire(onUpdate);
    if (killed) return;
    if (finished) Fire(onComplete);
}

// The loop index is computed directly rather than counted down, so no step or completion callbacks
// of this record fire on the way back. `started` stays set, which keeps the original start value.
void TweenRecord::Retreat(TweenManager& m, double newTime) {
    if (killed) return;
    newTime = std::max(newTime, 0.0);
    time = newTime;
    if (!started) return;
    finished = false;
    loopPending = false;
    const double length = duration;
    if (newTime <= delay || length <= 0) {
        completedLoops = 0;
        ApplyStart(m);
    } else {
        const double played = newTime - delay;
        int k = int(played / length);
        // At the very end of 3 loops of length 1, the division gives 3; the cap makes it loop 2 at
        // its full length.
        if (loops >= 0) k = std::min(k, loops - 1);
        completedLoops = k;
        ApplyAt(m, k, std::clamp(played - k * length, 0.0, length));
    }
    if (killed) return;
    Fire(onUpdate);
}

// `launched` and `started` are left set, so the next round reuses the captured values instead of
// reading them again.
void TweenRecord::Rewind(TweenManager& m) {
    if (!launched) return;
    if (isSequence) {
        RewindItems(m);
    } else if (started) {
        // A By tween keeps what it added: a looping turn keeps turning.
        if (mode == TweenMode::By)
            applied = {};
        else
            Write(start);
    }
    time = 0;
    completedLoops = 0;
    finished = false;
    loopPending = false;
}

void TweenRecord::BeginLoop(TweenManager& m) {
    if (!loopPending) return;
    loopPending = false;
    // A yoyo sequence continues from its present playhead, so its entries must not be rewound.
    if (!isSequence || loopType == LoopType::Yoyo) return;
    RewindItems(m);
}

void TweenRecord::RewindItems(TweenManager& m) {
    // Latest first, so the earliest start value of a shared property wins; then the
    // timeline plays again from the top.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].child == kNone) continue;
        TweenRecord& c = m.At(items[i].child);
        if (!c.killed) c.Rewind(m);
    }
    // Before 0, so that a callback placed at time 0 is passed again in the next round.
    head = -1;
}

void TweenRecord::MoveHead(TweenManager& m, double to) {
    const double was = head;
    if (to == was) return;
    head = to;
    if (to > was) {
        // Forwards: entries in time order, each brought to its local time; callbacks fire
        // when the playhead passes them.
        for (size_t i = 0; i < items.size(); ++i) {
            SequenceItem& it = items[i];
            // Stopping here relies on the entries being sorted by time.
            if (it.at > to) break;
            if (it.child == kNone) {
                if (it.at > was) Fire(it.callback);
            } else {
                TweenRecord& c = m.At(it.child);
                // A finished child must be skipped: advancing it again would repeat its update and
                // completion callbacks.
                if (c.killed || c.finished) continue;
                const double local = std::min(to - it.at, c.TotalLength());
                // A zero-length entry rewound by a restart sits at its end time unplayed.
                if (local > c.time || !c.started || local >= c.TotalLength()) c.Advance(m, local);
            }
            if (killed) return;
        }
        return;
    }
    // Backwards (yoyo): latest entries first.
    for (size_t i = items.size(); i-- > 0;) {
        SequenceItem& it = items[i];
        if (it.at > was) continue;
        if (it.child == kNone) {
            // Going back covers `to` up to but not including `was`; going forwards covers the
            // opposite ends. A callback at the turning point thus fires once: at 2 it fires on
            // arrival, not again when the playhead leaves for 1.5.
            if (it.at >= to && it.at < was) Fire(it.callback);
        } else {
            TweenRecord& c = m.At(it.child);
            if (c.killed) continue;
            const double local = std::max(0.0, to - it.at);
            if (local < c.time) c.Retreat(m, local);
        }
        if (killed) return;
    }
}

// Resets the record for its next use, but carries the two emptied vectors over so their storage is
// reused. The raised generation makes old handles stale, and it skips 0 on wrapping because 0
// marks a null handle.
void TweenRecord::Recycle() {
    std::vector<TweenVec> points = std::move(shakePoints);
    std::vector<SequenceItem> entries = std::move(items);
    points.clear();
    entries.clear();
    const uint32_t idx = index;
    const uint32_t gen = generation + 1 == 0 ? 1 : generation + 1;
    *this = TweenRecord{};
    index = idx;
    generation = gen;
    shakePoints = std::move(points);
    items = std::move(entries);
}

}  // namespace eng
