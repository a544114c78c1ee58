/*
 * Keeps tween records in a pool, steps the root ones once per pass and returns dead ones for
 * reuse. Creation takes a free slot or grows the pool and lists the index as a root; nesting hands
 * a record to its sequence, which from then on drives it through its own step. A kill marks the
 * whole tree and then runs the OnKill callbacks, but the slots stay taken until Compact runs at
 * the end of a pass. That delay is what lets callbacks kill or create tweens while references to
 * records are still held further up the call stack.
 */
#include "engine/anim/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr size_t kSequenceRoom = 8;
}  // namespace

TweenManager& TweenManager::Current() {
    return Context::Current().Get<TweenManager>();
}

void TweenManager::Install(Engine& engine) {
    // Out first, so installing twice (or into a new engine at an old address) adds it once.
    engine.RemoveSystem(&Current());
    engine.AddSystem(&Current());
}

Random& TweenManager::random() {
    // Asked for at each call, so shakes follow whichever engine is current; without one they draw
    // from a source with a fixed seed.
    if (Engine* e = Engine::TryCurrent()) return e->random();
    return m_random;
}

// A new slot is given its index once; a reused one already carries its index and a raised
// generation from Recycle. The most recently freed slot is taken first.
TweenRecord& TweenManager::Create(bool sequence) {
    uint32_t idx;
    if (!m_free.empty()) {
        idx = m_free.back();
        m_free.pop_back();
    } else {
        idx = uint32_t(m_records.size());
        m_records.emplace_back();
        m_records.back().index = idx;
    }
    TweenRecord& r = m_records[idx];
    r.inUse = true;
    r.isSequence = sequence;
    (m_updating ? m_pending : m_active).push_back(idx);
    return r;
}

Tween TweenManager::CreateValue(TweenAccessor access, TweenVec param, float duration,
                                TweenMode mode) {
    // A duration of 0 is allowed: such a tween shows its end value on the first advance that gets
    // past its delay.
    if (!std::isfinite(duration) || duration < 0) {
        EngineLog::Warning("tweens: duration " + std::to_string(duration) +
                           " is not usable; 0 used");
        duration = 0;
    }
    TweenRecord& r = Create(false);
    r.access = std::move(access);
    r.param = param;
    r.duration = duration;
    r.mode = mode;
    return HandleOf(r);
}

Sequence TweenManager::CreateSequence() {
    TweenRecord& r = Create(true);
    return Sequence(r.index, r.generation);
}

// The generation tells a slot's users apart: after slot 3 at generation 5 is recycled it holds
// generation 6, so an old handle (3, 5) finds nothing. A killed record that is not yet recycled is
// still returned, so callers test `killed` where it matters.
TweenRecord* TweenManager::Resolve(uint32_t index, uint32_t generation) {
    if (generation == 0 || index >= m_records.size()) return nullptr;
    TweenRecord& r = m_records[index];
    return r.inUse && r.generation == generation ? &r : nullptr;
}

void TweenManager::Advance(float dt) {
    // A pass within a pass would step tweens twice and compact the list while the outer loop is
    // still walking it.
    if (m_updating) {
        EngineLog::Error("tweens: a tween pass was started inside a tween callback; ignored");
        return;
    }
    m_updating = true;
    // Records made during the pass wait in m_pending, so this list holds still.
    for (size_t i = 0; i < m_active.size(); ++i) {
        TweenRecord& r = m_records[m_active[i]];
        if (r.killed || r.parent != TweenRecord::kNone) continue;
        // Its captures may point into the object that is gone: no callbacks.
        if (r.target.IsDead()) {
            Kill(r, false);
            continue;
        }
        // Written this way round, the test also turns away a NaN dt.
        if (r.paused || !(dt > 0)) continue;
        Step(r, dt);
    }
    m_updating = false;
    Compact();
}

// `busy` covers the time in which the tween's callbacks can run. A Complete call arriving then
// just leaves a request, and the jump to the end is made here, once Advance has returned and its
// loop counters are settled.
void TweenManager::Step(TweenRecord& r, double dt) {
    r.busy = true;
    r.Advance(*this, r.time + dt);
    r.busy = false;
    if (r.killed) return;
    if (r.completeRequested) {
        r.completeRequested = false;
        Complete(r);
    } else if (r.finished) {
        Kill(r, true);
    }
}

void TweenManager::Complete(TweenRecord& r) {
    if (r.killed) return;
    if (r.parent != TweenRecord::kNone) {
        EngineLog::Warning("tweens: Complete on a tween inside a sequence is ignored");
        return;
    }
    // Called from one of its own callbacks: finish once the current step is over.
    if (r.busy) {
        r.completeRequested = true;
        return;
    }
    if (r.target.IsDead()) {
        Kill(r, false);
        return;
    }
    // Gives an endless tween an end to jump to: with 3 loops done, loops becomes 4 and the tween
    // stops at the end of the fourth.
    if (r.loops < 0) r.loops = r.completedLoops + 1;
    r.busy = true;
    r.Advance(*this, r.TotalLength());
    r.busy = false;
    Kill(r, true);
}

void TweenManager::Kill(TweenRecord& r, bool notify) {
    if (r.killed) return;
    // Mark the whole tree first, so OnKill callbacks see a consistent state.
    MarkKilled(r, notify);
    if (notify) DeliverKills(r);
}

// Stops at a child that was killed earlier, leaving that child's own notify flag as its kill set
// it.
void TweenManager::MarkKilled(TweenRecord& r, bool notify) {
    if (r.killed) return;
    r.killed = true;
    m_rootsChanged = true;
    r.notifyKill = notify;
    if (!r.isSequence) return;
    for (const SequenceItem& it : r.items)
        if (it.child != TweenRecord::kNone) MarkKilled(At(it.child), notify);
}

// A sequence's OnKill runs before those of its children. The flag is cleared before the call, so a
// record announces its death once even if the callback leads back here.
void TweenManager::DeliverKills(TweenRecord& r) {
    if (r.notifyKill) {
        r.notifyKill = false;
        TweenRecord::Fire(r.onKill);
    }
    if (!r.isSequence) return;
    for (size_t i = 0; i < r.items.size(); ++i)
        if (r.items[i].child != TweenRecord::kNone) DeliverKills(At(r.items[i].child));
}

// A child killed on its own keeps its slot until its sequence is freed here, so the index in a
// sequence item does not come to name a reused record. Children go first, because Recycle empties
// the item list.
void TweenManager::Free(TweenRecord& r) {
    if (r.isSequence)
        for (const SequenceItem& it : r.items)
            if (it.child != TweenRecord::kNone) Free(At(it.child));
    r.Recycle();
    m_free.push_back(r.index);
}

void TweenManager::Compact() {
    if (!m_rootsChanged && m_pending.empty()) return;
    m_rootsChanged = false;
    // Nested records leave the list (their sequence holds them); dead roots are recycled.
    auto keep = [&](uint32_t idx) {
        TweenRecord& r = m_records[idx];
        // Freed just now with the sequence it was nested in, or nested: not a root.
        if (!r.inUse || r.parent != TweenRecord::kNone) return false;
        if (r.killed) {
            Free(r);
            return false;
        }
        return true;
    };
    // Filters in place and keeps the creation order: {4, 7, 9} with 7 dead becomes {4, 9}. Pending
    // records are newer, so they are appended afterwards.
    size_t w = 0;
    for (uint32_t idx : m_active)
        if (keep(idx)) m_active[w++] = idx;
    m_active.resize(w);
    for (uint32_t idx : m_pending)
        if (keep(idx)) m_active.push_back(idx);
    m_pending.clear();
}

// Logs the first reason that applies. A nested sequence is closed because its parent took its
// length when it was nested, and would not notice later growth.
bool TweenManager::CanEdit(const TweenRecord& seq) const {
    const char* why = nullptr;
    if (seq.killed)
        why = "it is dead";
    else if (seq.launched)
        why = "it has already started";
    else if (seq.parent != TweenRecord::kNone)
        why = "it is nested; fill it before nesting it";
    if (why) EngineLog::Error(std::string("tweens: cannot change the sequence: ") + why);
    return why == nullptr;
}

// Faults in the structure refuse the child and leave both records unchanged, while an unusable
// time or an endless loop is corrected with a warning. The loop count has to be finite before
// TotalLength is used to size the sequence.
bool TweenManager::Nest(TweenRecord& seq, TweenRecord& child, double at) {
    auto refuse = [](const char* why) {
        EngineLog::Error(std::string("tweens: cannot add to the sequence: ") + why);
        return false;
    };
    if (!CanEdit(seq)) return false;
    if (&child == &seq) return refuse("a sequence cannot contain itself");
    if (child.killed) return refuse("the tween is dead");
    if (child.parent != TweenRecord::kNone) return refuse("the tween is in a sequence already");
    if (child.launched) return refuse("the tween is already running");
    if (!std::isfinite(at) || at < 0) {
        EngineLog::Warning("tweens: sequence time " + std::to_string(at) +
                           " is not usable; 0 used");
        at = 0;
    }
    if (child.loops < 0) {
        EngineLog::Warning("tweens: an endless loop inside a sequence plays once");
        child.loops = 1;
    }
    // The child stays in the root list until the next Compact; from here on its parent index makes
    // the pass skip it.
    child.parent = seq.index;
    m_rootsChanged = true;
    SequenceItem item;
    item.at = at;
    item.child = child.index;
    // Records are recycled with their room: one sized for a usual sequence the first time
    // stops a busy battle's pop-ups and tints from growing vectors frame after frame.
    if (seq.items.capacity() < kSequenceRoom) seq.items.reserve(kSequenceRoom);
    seq.items.insert(Slot(seq, at), std::move(item));
    // A child 2 seconds long placed at 1.5 stretches the sequence to 3.5; one that ends earlier
    // leaves the duration alone.
    seq.duration = std::max(seq.duration, float(at + child.TotalLength()));
    // The time of the newest entry, which need not be the latest one on the timeline.
    seq.lastAt = at;
    return true;
}

bool TweenManager::NestCallback(TweenRecord& seq, std::function<void()> fn, double at) {
    if (!CanEdit(seq)) return false;
    if (!std::isfinite(at) || at < 0) at = 0;
    SequenceItem item;
    item.at = at;
    item.callback = std::move(fn);
    if (seq.items.capacity() < kSequenceRoom) seq.items.reserve(kSequenceRoom);
    seq.items.insert(Slot(seq, at), std::move(item));
    // A callback has no length but still stretches the timeline, or the playhead would not reach
    // it.
    seq.duration = std::max(seq.duration, float(at));
    seq.lastAt = at;
    return true;
}

// The binary search needs items sorted by `at`, which inserting at this position preserves;
// MoveHead relies on the same order to stop early. Adding at 1 to times 0, 1, 1, 2 gives the place
// before the 2.
std::vector<SequenceItem>::iterator TweenManager::Slot(TweenRecord& seq, double at) {
    // After every entry at the same time, so equal times keep the order they were added in.
    return std::upper_bound(seq.items.begin(), seq.items.end(), at,
                            [](double t, const SequenceItem& it) { return t < it.at; });
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto* list : {&m_active, &m_pending})
        for (uint32_t idx : *list) {
            // Between compactions the lists can still hold killed and nested records, so both are
            // filtered out here.
            const TweenRecord& r = m_records[idx];
            if (!r.killed && r.parent == TweenRecord::kNone) ++n;
        }
    return n;
}

int TweenManager::KillTweensOf(Handle<Object> target, bool complete) {
    // Without this, a null target would match the tweens that have no target set.
    if (target.IsNull()) return 0;
    int n = 0;
    // By index: callbacks may add records while this runs.
    for (size_t i = 0; i < m_records.size(); ++i) {
        TweenRecord& r = m_records[i];
        if (!r.inUse || r.killed || !(r.target == target)) continue;
        ++n;
        if (complete && r.parent == TweenRecord::kNone)
            Complete(r);
        else
            Kill(r, true);
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    for (size_t i = 0; i < m_records.size(); ++i) {
        TweenRecord& r = m_records[i];
        // Nested tweens are left to their sequence, which takes them down with it, and are not
        // counted.
        if (!r.inUse || r.killed || r.parent != TweenRecord::kNone) continue;
        ++n;
        if (complete)
            Complete(r);
        else
            Kill(r, true);
    }
    return n;
}

bool TweenManager::IsTweening(Handle<Object> target) const {
    if (target.IsNull()) return false;
    for (const TweenRecord& r : m_records)
        if (r.inUse && !r.killed && r.target == target) return true;
    return false;
}

}  // namespace eng
