/*
 * Runs named animations on independent tracks and turns the one on the highest busy track into a
 * procedural pose for a sprite or interface object. Each update moves the tracks, reporting
 * events, loop ends and completions to listeners on the way, then snapshots what the pose depends
 * on; the sprite is written later, from that snapshot. Listeners may change tracks and listeners
 * while being called, so a shared dispatch depth holds back entry reuse and listener removal until
 * the outermost pass ends. Poses are computed from captured rest values, which must therefore be
 * taken before the first pose is written.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

// A looping entry that crosses more loops than this in one step skips the rest: only a
// broken duration gets here.
constexpr int kMaxLoopsPerStep = 1000;
constexpr float kPi = std::numbers::pi_v<float>;

// The first match wins, so the order of the tests matters: "run_attack" walks, because "run" is
// tested before "attack". The match is case-sensitive, and "none" and "off" count only as the
// whole name.
SkeletonPose PoseByName(std::string_view name) {
    auto has = [&](std::string_view w) { return name.find(w) != std::string_view::npos; };
    if (name == "none") return SkeletonPose::None;
    if (has("walk") || has("run") || has("move")) return SkeletonPose::Walk;
    if (has("attack") || has("shoot")) return SkeletonPose::Attack;
    if (name == "off" || has("hit") || has("hurt")) return SkeletonPose::Hit;
    if (has("die") || has("death")) return SkeletonPose::Die;
    return SkeletonPose::Idle;
}

// floor() for the cycle count of a step: the usual counts are small and not negative, where
// truncating is the same and cheaper.
double CycleCount(double x) {
    // From 2^52 up a double has no fractional part, and the cast to int64_t would overflow for
    // much larger values, so those and negative inputs go through floor().
    return x >= 0 && x < 0x1p52 ? double(int64_t(x)) : std::floor(x);
}

// A looping animation of 1 second at track time 2.5 gives 0.5. One that has ended must return its
// duration, because fmod would wrap it back towards the start; a duration of 0 returns early, as
// fmod by 0 is NaN.
float AnimationTimeOf(float trackTime, float duration, bool loop, bool ended) {
    if (duration <= 0) return 0;
    if (!loop && ended) return duration;
    return std::fmod(trackTime, duration);
}

}  // namespace

float SkeletonTrackEntry::AnimationTime() const {
    return AnimationTimeOf(trackTime, duration, loop, m_ended);
}

// Throws at the first problem found. Play relies on these rules: a loop of length 0 has no cycles
// to count, and an event past the duration would never fall inside a played window.
void SkeletonAnimation::Validate(const std::vector<SkeletonAnimationData>& animations) {
    std::set<std::string> names;
    for (const auto& a : animations) {
        if (a.name.empty()) throw TemplateError("an animation needs a name");
        if (!names.insert(a.name).second)
            throw TemplateError(fmt::format("animation '{}' is defined twice", a.name));
        // Written as a negated comparison so that NaN fails too; the event time below uses the
        // same form.
        if (!(a.duration >= 0) || !std::isfinite(a.duration))
            throw TemplateError(fmt::format("animation '{}': duration must be 0 or more", a.name));
        if (a.loop && a.duration <= 0)
            throw TemplateError(fmt::format(
                "animation '{}': a looping animation needs a duration above 0", a.name));
        for (const auto& e : a.events) {
            if (e.name.empty())
                throw TemplateError(fmt::format("animation '{}': an event needs a name", a.name));
            if (!(e.time >= 0) || e.time > a.duration)
                throw TemplateError(
                    fmt::format("animation '{}': event '{}' at {} lies outside 0..{}", a.name,
                                e.name, e.time, a.duration));
        }
    }
}

// The result points into `animations`, so it holds only until that vector is changed. When names
// repeat, the first one wins.
const SkeletonAnimationData* SkeletonAnimation::FindAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

float SkeletonAnimation::AnimationDuration(std::string_view name) const {
    const auto* a = FindAnimation(name);
    return a ? a->duration : 0.f;
}

// Grows the list on demand and treats a negative track as 0. Growing can move the tracks, so a
// reference from here must not be kept across a call that may add one, listener callbacks
// included.
SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) {
    if (track < 0) track = 0;
    if (size_t(track) >= m_tracks.size()) m_tracks.resize(size_t(track) + 1);
    return m_tracks[size_t(track)];
}

std::unique_ptr<SkeletonTrackEntry> SkeletonAnimation::MakeEntry(int track, std::string_view name,
                                                                 bool loop) {
    const SkeletonAnimationData* data = FindAnimation(name);
    if (!data) {
        EngineLog::Error(fmt::format("{}: no animation '{}'", gameObject().name(), name));
        return nullptr;
    }
    // Entries are reused: a unit plays an animation on every attack.
    std::unique_ptr<SkeletonTrackEntry> e;
    // Assigning a fresh entry clears the time, end flag and speed left from the previous use.
    if (!m_free.empty()) {
        e = std::move(m_free.back());
        m_free.pop_back();
        *e = SkeletonTrackEntry{};
    } else {
        e = std::make_unique<SkeletonTrackEntry>();
    }
    e->animation = data->name;
    // Clamped the same way as in TrackAt, since IsCurrent finds the entry's track through this
    // number.
    e->track = std::max(track, 0);
    e->loop = loop && data->duration > 0;
    e->duration = data->duration;
    // The entry keeps a pointer into `animations`, so that vector must not be resized or rebuilt
    // while entries are playing or queued.
    e->m_data = data;
    e->m_pose = data->pose == SkeletonPose::Auto ? PoseByName(data->name) : data->pose;
    e->m_serial = m_nextSerial++;
    return e;
}

// Holding entries back during a pass also keeps their addresses unique: MakeEntry cannot hand out
// an entry replaced in the same pass, so the pointer comparisons in IsCurrent and AdvanceTrack
// cannot mistake a new entry for the old one.
void SkeletonAnimation::Retire(std::unique_ptr<SkeletonTrackEntry> entry) {
    if (!entry) return;
    // A callback may still be running on this entry: free it after the pass.
    if (m_dispatchDepth > 0)
        m_retired.push_back(std::move(entry));
    else if (m_free.size() < kMaxFreeEntries)
        m_free.push_back(std::move(entry));
}

// The new entry is made before the old ones are retired, so a failed lookup returns with nothing
// changed.
SkeletonTrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    auto e = MakeEntry(track, name, loop);
    if (!e) return nullptr;
    Track& t = TrackAt(track);
    Retire(std::move(t.current));
    for (auto& q : t.queue) Retire(std::move(q));
    t.queue.clear();
    // Drops a wait left by an earlier AddAnimation, which would otherwise hold back the new entry.
    t.delayLeft = 0;
    t.current = std::move(e);
    return t.current.get();
}

SkeletonTrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop,
                                                    float delay) {
    auto e = MakeEntry(track, name, loop);
    if (!e) return nullptr;
    Track& t = TrackAt(track);
    if (!t.current) {
        t.current = std::move(e);
        t.delayLeft = std::max(delay, 0.f);
        return t.current.get();
    }
    const SkeletonTrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
    // Measured on the previous entry's track time. After an entry of 1 second, a delay of 0.3
    // gives 0.3, a delay of 0 gives 1 and a delay of -0.2 gives 0.8. A looping entry thus gives
    // way after its first loop unless the delay is longer.
    e->startAt = delay > 0 ? delay : std::max(last.duration + delay, 0.f);
    t.queue.push_back(std::move(e));
    return t.queue.back().get();
}

// The track itself stays in the list, empty, so the other tracks keep their numbers.
void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= m_tracks.size()) return;
    Track& t = m_tracks[size_t(track)];
    Retire(std::move(t.current));
    for (auto& q : t.queue) Retire(std::move(q));
    t.queue.clear();
    t.delayLeft = 0;
}

void SkeletonAnimation::ClearTracks() {
    for (size_t i = 0; i < m_tracks.size(); ++i) ClearTrack(int(i));
}

int SkeletonAnimation::QueuedCount(int track) const {
    if (track < 0 || size_t(track) >= m_tracks.size()) return 0;
    return int(m_tracks[size_t(track)].queue.size());
}

// Looks the track up afresh, as callbacks may have moved the track list. It reads the entry, which
// is valid even for a replaced one during a pass because Retire keeps it alive.
bool SkeletonAnimation::IsCurrent(const SkeletonTrackEntry* entry) const {
    return entry && size_t(entry->track) < m_tracks.size() &&
           m_tracks[size_t(entry->track)].current.get() == entry;
}

// Both kinds of listener draw ids from one counter, so RemoveListener needs only the id.
int SkeletonAnimation::AddEventListener(EventCallback fn) {
    m_listeners.push_back(
        {m_nextListenerId, std::make_unique<const EventCallback>(std::move(fn)), nullptr});
    return m_nextListenerId++;
}

int SkeletonAnimation::AddCompleteListener(CompleteCallback fn) {
    m_listeners.push_back(
        {m_nextListenerId, nullptr, std::make_unique<const CompleteCallback>(std::move(fn))});
    return m_nextListenerId++;
}

// Only marks the listener; a marked one is skipped at once, even for the rest of the report now
// running.
void SkeletonAnimation::RemoveListener(int id) {
    for (auto& l : m_listeners)
        if (l.id == id) l.removed = m_listenersRemoved = true;
    PruneListeners();
}

void SkeletonAnimation::PruneListeners() {
    // Erasing during a dispatch would shift the indices its loop is using. Advance prunes again
    // once the depth is back to 0.
    if (m_dispatchDepth > 0) return;
    std::erase_if(m_listeners, [](const Listener& l) { return l.removed; });
    m_listenersRemoved = false;
}

// Reports events in the order they are listed, not sorted by time. Returns false once a callback
// has replaced or cleared the entry, and the caller must then stop playing it.
bool SkeletonAnimation::FireEvents(SkeletonTrackEntry* entry, float from, float to,
                                   bool includeEnd) {
    if (!entry->m_data) return true;
    for (const auto& ev : entry->m_data->events) {
        // The window includes its start but not its end, so steps 0 to 0.2 and 0.2 to 0.4 report
        // an event at 0.2 once, in the second. The last window of a cycle includes its end, or an
        // event placed exactly at the duration would be missed.
        bool inside = ev.time >= from && (ev.time < to || (includeEnd && ev.time <= to));
        if (!inside) continue;
        ++m_dispatchDepth;
        // Listeners added by a callback hear the next report on.
        for (size_t i = 0, n = m_listeners.size(); i < n; ++i) {
            const Listener& l = m_listeners[i];
            if (!l.removed && l.onEvent) (*l.onEvent)(*entry, ev.name);
        }
        --m_dispatchDepth;
        // Checked after the whole round of listeners: they all get the same event even if one of
        // them replaces the entry, but the entry's later events are dropped.
        if (!IsCurrent(entry)) return false;
    }
    return true;
}

bool SkeletonAnimation::FireComplete(SkeletonTrackEntry* entry) {
    ++m_dispatchDepth;
    for (size_t i = 0, n = m_listeners.size(); i < n; ++i) {
        const Listener& l = m_listeners[i];
        if (!l.removed && l.onComplete) (*l.onComplete)(*entry);
    }
    --m_dispatchDepth;
    return IsCurrent(entry);
}

// Splits the step at cycle ends. With a duration of 1, a loop at 0.9 advanced by 0.3 reports
// events from 0.9 to 1 inclusive, then a completion, then events from 0 up to 0.2.
bool SkeletonAnimation::Play(SkeletonTrackEntry* entry, float dt) {
    const double d = entry->duration;
    double t = entry->trackTime;
    const double now = t + std::max(dt, 0.f);
    // Stored before any callback runs, so listeners see the time at the end of the step rather
    // than the time of the event.
    entry->trackTime = float(now);
    if (!(dt > 0)) return true;  // frozen: no events, no completion
    // Most animations (walks, idles) have no events: no call per step for them.
    const bool hasEvents = entry->m_data && !entry->m_data->events.empty();
    auto fire = [&](double from, double to, bool includeEnd) {
        return !hasEvents || FireEvents(entry, float(from), float(to), includeEnd);
    };
    for (int guard = 0; guard < kMaxLoopsPerStep; ++guard) {
        // An ended entry goes on counting track time but reports nothing more.
        if ((!entry->loop || d <= 0) && entry->m_ended) return true;
        double cycleStart = d > 0 ? CycleCount(t / d) * d : 0;
        // Division can round down just below a whole cycle, leaving the time a full cycle past the
        // computed start; this moves it into the next one.
        if (d > 0 && t - cycleStart >= d) cycleStart += d;
        const double cycleEnd = cycleStart + d;
        if (!entry->loop || d <= 0) {
            if (now < cycleEnd) return fire(t - cycleStart, now - cycleStart, false);
            if (!fire(t - cycleStart, d, true)) return false;
            entry->m_ended = true;
            if (!FireComplete(entry)) return false;
            // The flag is read again because the listeners may have changed it through the track's
            // current entry.
            if (!entry->loop || d <= 0) return true;
            // Made to loop by its completion: the rest of the step plays the next loop.
            entry->m_ended = false;
            t = cycleEnd;
            continue;
        }
        if (now < cycleEnd) return fire(t - cycleStart, now - cycleStart, false);
        if (!fire(t - cycleStart, d, true)) return false;
        if (!FireComplete(entry)) return false;
        // A listener may have switched looping off, in which case the entry ends here, at the end
        // of this loop.
        if (!entry->loop) {
            entry->m_ended = true;
            return true;
        }
        t = cycleEnd;
        // A step that lands exactly on the loop's end stops here; events at time 0 of the next
        // loop are left to the next step.
        if (t >= now) return true;
    }
    return true;
}

void SkeletonAnimation::AdvanceTrack(int index, float dt) {
    Track& tr = m_tracks[size_t(index)];
    if (!tr.current || dt <= 0) return;
    // The wait uses up step time first and only the remainder plays: with 0.1 left to wait, a step
    // of 0.25 plays 0.15.
    if (tr.delayLeft > 0) {
        float wait = std::min(dt, tr.delayLeft);
        tr.delayLeft -= wait;
        dt -= wait;
        if (dt <= 0) return;
    }
    for (int guard = 0; guard < kMaxLoopsPerStep && dt > 0; ++guard) {
        // Fetched again each round, since a callback of the previous one may have grown the track
        // list and moved its tracks.
        Track& t = m_tracks[size_t(index)];
        SkeletonTrackEntry* cur = t.current.get();
        if (!cur) return;
        const float scale = std::max(cur->timeScale, 0.f);
        const float step = dt * scale;
        SkeletonTrackEntry* next = t.queue.empty() ? nullptr : t.queue.front().get();
        // A time scale of 0 or less stays in this branch even when the next entry is due. That
        // freezes the handover too and keeps the division by scale below away from 0.
        if (!next || cur->trackTime + step < next->startAt || scale <= 0) {
            Play(cur, step);
            return;
        }
        // Is 0 when the entry is already past the handover time, as when something is queued
        // behind a loop that has run for a while; the next entry then gets the whole step.
        const float played = std::max(next->startAt - cur->trackTime, 0.f);
        if (!Play(cur, played)) return;
        // Still current after its callbacks: hand over with the rest of the step.
        Track& again = m_tracks[size_t(index)];
        // A callback may have emptied or rebuilt the queue, in which case the planned handover no
        // longer applies.
        if (again.queue.empty() || again.queue.front().get() != next) return;
        // Converts played time back to track time. At scale 2, with 0.1 left to the handover and a
        // step of 0.3, the old entry uses 0.05 and the next one gets 0.25.
        dt -= played / scale;
        Retire(std::move(again.current));
        again.current = std::move(again.queue.front());
        again.queue.erase(again.queue.begin());
    }
}

void SkeletonAnimation::Advance(float dt) {
    if (!(dt > 0)) return;
    const float scaled = dt * std::max(timeScale, 0.f);
    if (scaled <= 0) return;
    // Raised for the whole pass, not just around callbacks, so entries retired at a handover are
    // held back as well.
    ++m_dispatchDepth;
    // The size is read on each round, so a track added by a callback is advanced in this same
    // pass.
    for (size_t i = 0; i < m_tracks.size(); ++i) AdvanceTrack(int(i), scaled);
    --m_dispatchDepth;
    // An Advance called from inside a callback leaves the cleanup to the outer one, which is still
    // using the entries and listeners.
    if (m_dispatchDepth > 0) return;
    if (!m_retired.empty()) {
        for (auto& e : m_retired)
            if (m_free.size() < kMaxFreeEntries) m_free.push_back(std::move(e));
        m_retired.clear();
    }
    if (m_listenersRemoved) PruneListeners();
}

// The pending list was given a pointer to this object, so it must be taken off before the object
// goes away.
SkeletonAnimation::~SkeletonAnimation() {
    if (m_pendingIn) m_pendingIn->Remove(this);
}

void SkeletonAnimation::Start() {
    ApplyPendingPose();
    // Room for the entries a unit cycles through (walk, attack, die), made once.
    m_free.reserve(kMaxFreeEntries);
    m_retired.reserve(kMaxFreeEntries);
    while (m_free.size() < 2) m_free.push_back(std::make_unique<SkeletonTrackEntry>());
    CaptureRestPose();
    if (!startAnimation.empty()) {
        bool busy = false;
        // An entry set on any track before the start, not just track 0, keeps the start animation
        // from playing.
        for (auto& t : m_tracks) busy = busy || t.current;
        if (!busy) {
            const auto* a = FindAnimation(startAnimation);
            SetAnimation(0, startAnimation, a && a->loop);
        }
    }
    ApplyPose(CurrentPose());
}

void SkeletonAnimation::Update(float dt) {
    Advance(dt);
    PoseChanged();
}

// Overwrites the owed snapshot on each update but joins the list only once, so several updates
// without a draw lead to one posing, of the latest state.
void SkeletonAnimation::PoseChanged() {
    TakePoseInput(m_owedPose);
    if (m_pendingIn) return;
    m_pendingIn = &PendingLooks::Current();
    m_pendingIn->Add(this);
}

void SkeletonAnimation::ApplyPendingLook() {
    if (!m_pendingIn) return;
    // Cleared before posing: ApplyPose may call CaptureRestPose, which applies a pending pose
    // first and would come back here.
    m_pendingIn = nullptr;
    ApplyPose(PoseFor(m_owedPose));
}

void SkeletonAnimation::ApplyPendingPose() {
    if (!m_pendingIn) return;
    m_pendingIn->Remove(this);
    ApplyPendingLook();
}

SpriteRenderer* SkeletonAnimation::GetRenderer() const {
    if (auto* r = renderer.Get()) return r;
    // Asked every frame by the game: the search runs again only once the found one is gone.
    if (auto* r = m_ownRenderer.Get()) return r;
    SpriteRenderer* r = gameObject().GetComponent<SpriteRenderer>();
    m_ownRenderer = r;
    return r;
}

Material* SkeletonAnimation::GetMaterial() const {
    SpriteRenderer* r = GetRenderer();
    return r ? &r->material : nullptr;
}

void SkeletonAnimation::SetMaterial(const Material& material) {
    if (SpriteRenderer* r = GetRenderer()) r->material = material;
}

void SkeletonAnimation::CaptureRestPose() {
    ApplyPendingPose();  // the present look is the one owed
    SpriteRenderer* r = GetRenderer();
    if (!r) return;
    m_restSize = r->size;
    // A size of 0 by 0 stands for the art's own size. If the art cannot be located the rest size
    // stays 0 and ApplyPose leaves the sprite's size alone.
    if (m_restSize.x == 0 && m_restSize.y == 0 && !r->sprite.empty()) {
        // Posing scales the size, so an art-sized sprite gets its art's size written down.
        if (auto file = Resources::Locate(r->sprite, {".svg", ".png"}))
            m_restSize = SvgRasterizer::IntrinsicSize(*file);
    }
    m_restPivot = r->pivot;
    m_restAlpha = r->color.a;
    m_restCaptured = true;
}

// Copies values instead of keeping the entry, which may be retired and reused before the pose is
// drawn. The animation data is still held by pointer.
void SkeletonAnimation::TakePoseInput(PoseInput& in) const {
    in.strength = poseStrength;
    in.facing = facing;
    const SkeletonTrackEntry* e = nullptr;
    // Walks down from the highest track and stops at the first one with a current entry.
    for (size_t i = m_tracks.size(); i-- > 0 && !e;) e = m_tracks[i].current.get();
    if (!e) {
        in.data = nullptr;
        return;
    }
    in.data = e->m_data;
    in.kind = e->m_pose;
    in.trackTime = e->trackTime;
    in.duration = e->duration;
    in.loop = e->loop;
    in.ended = e->m_ended;
}

SkeletonPoseValues SkeletonAnimation::CurrentPose() const {
    PoseInput in;
    TakePoseInput(in);
    return PoseFor(in);
}

// Depends on its input alone, so an owed snapshot gives the same pose whenever it is drawn.
// Without an animation, or with a duration of 0, the result is the neutral pose.
SkeletonPoseValues SkeletonAnimation::PoseFor(const PoseInput& in) {
    SkeletonPoseValues p;
    if (!in.data || in.duration <= 0) return p;
    // A loop of 2 seconds at track time 2.5 has a phase of 0.25; an ended animation stays at 1.
    const float phase = std::clamp(
        AnimationTimeOf(in.trackTime, in.duration, in.loop, in.ended) / in.duration, 0.f, 1.f);
    const float k = in.strength;
    const float f = in.facing < 0 ? -1.f : 1.f;
    switch (in.kind) {
        case SkeletonPose::Auto:
        case SkeletonPose::None:
            break;
        // At phase 0.25 and strength 1 the body is 0.98 wide and 1.035 high. The lift of 0.0175 is
        // half the added height, which keeps the lower edge in place for a centred pivot.
        case SkeletonPose::Idle: {
            float s = std::sin(2 * kPi * phase);
            p.scale = {1 - 0.02f * k * s, 1 + 0.035f * k * s};
            p.offset.y = 0.0175f * k * s;  // grows upwards from the feet
            break;
        }
        // At phases 0.25 and 0.75 the body is at its highest and tilted 4 degrees, once to each
        // side; at 0 and 0.5 it is down and squashed to 0.97 of its height.
        case SkeletonPose::Walk: {
            float s = std::sin(2 * kPi * phase);
            float b = std::fabs(s);  // two steps a cycle
            p.offset.y = 0.06f * k * b;
            p.scale = {1 + 0.03f * k * (1 - b), 1 - 0.03f * k * (1 - b)};
            p.rotation = 4 * k * s;
            break;
        }
        case SkeletonPose::Attack: {
            float shot = 0.5f;
            // The first listed event marks the moment of the strike: at 0.3 in an animation of 0.6
            // seconds it gives 0.5, the same as having no events.
            if (!in.data->events.empty()) shot = in.data->events.front().time / in.duration;
            // Keeps both parts of the motion from having zero length, as each divides by its own
            // length.
            shot = std::clamp(shot, 0.05f, 0.95f);
            if (phase < shot) {
                float u = phase / shot;  // wind up: lean back and crouch
                p.offset.x = -0.06f * k * f * u;
                p.scale = {1 + 0.03f * k * u, 1 - 0.05f * k * u};
                p.rotation = 5 * k * f * u;
            } else {
                float v = (phase - shot) / (1 - shot);  // snap forward at the shot, settle back
                float w = (1 - v) * (1 - v);
                p.offset.x = 0.14f * k * f * w;
                p.scale = {1 + 0.08f * k * w, 1 - 0.03f * k * w};
                p.rotation = -8 * k * f * w;
            }
            break;
        }
        // Half a sine wave: the flinch starts and ends at rest and is strongest at phase 0.5.
        case SkeletonPose::Hit: {
            float s = std::sin(kPi * phase);
            p.offset.x = -0.08f * k * f * s;
            p.scale = {1 - 0.06f * k * s, 1 - 0.04f * k * s};
            p.rotation = 6 * k * f * s;
            break;
        }
        case SkeletonPose::Die: {
            // The fall is complete at phase 0.5; at phase 0.25 the squared value is 0.25, a
            // quarter of the way. The fade runs from 0.4 to 1, so alpha is 0.5 at phase 0.7. An
            // ended animation stays fallen and fully faded until it is replaced.
            float a = std::min(phase / 0.5f, 1.f);
            a *= a;  // falls faster and faster
            p.offset.y = -0.25f * k * a;
            p.scale = {1 + 0.25f * k * a, 1 - 0.6f * k * a};
            p.rotation = -80 * k * f * a;
            p.alpha = phase < 0.4f ? 1.f : 1 - (phase - 0.4f) / 0.6f;
            break;
        }
    }
    return p;
}

// Works from the rest values, not the present ones, so repeated poses do not add up.
void SkeletonAnimation::ApplyPose(const SkeletonPoseValues& pose) {
    SpriteRenderer* r = GetRenderer();
    if (!r) return;
    if (!m_restCaptured) CaptureRestPose();
    if (m_restSize.x != 0 || m_restSize.y != 0)
        r->size = {m_restSize.x * pose.scale.x, m_restSize.y * pose.scale.y};
    // The pivot is a fraction of the posed size; the offset one of the rest size.
    Vec2 sc{pose.scale.x != 0 ? pose.scale.x : 1, pose.scale.y != 0 ? pose.scale.y : 1};
    // Turns the offset into a fraction of the posed size: 0.0175 at scale 1.035 becomes about
    // 0.0169, moving a pivot of 0.5 to 0.4831. Lowering the pivot raises the sprite, hence the
    // subtraction; a flipped axis takes the opposite sign.
    float dx = pose.offset.x / sc.x, dy = pose.offset.y / sc.y;
    r->pivot = {m_restPivot.x - (r->flipX ? -dx : dx), m_restPivot.y - (r->flipY ? -dy : dy)};
    r->color.a = m_restAlpha * std::clamp(pose.alpha, 0.f, 1.f);
}

// The rest values must be read before the base Start, which ends by applying a pose through the
// override below and would change them.
void SkeletonGraphic::Start() {
    m_restScale = transform().localScale();
    m_restRotation = transform().localRotationZ();
    if (auto* g = gameObject().GetComponent<Graphic>()) m_restGraphicAlpha = g->color.a;
    SkeletonAnimation::Start();
}

// Offsets are not used here; the pose shows as scale, rotation and, if there is a Graphic, alpha.
void SkeletonGraphic::ApplyPose(const SkeletonPoseValues& pose) {
    transform().SetLocalScale(
        {m_restScale.x * pose.scale.x, m_restScale.y * pose.scale.y, m_restScale.z});
    transform().SetLocalRotationZ(m_restRotation + pose.rotation);
    if (auto* g = gameObject().GetComponent<Graphic>())
        g->color.a = m_restGraphicAlpha * std::clamp(pose.alpha, 0.f, 1.f);
}

}  // namespace eng
