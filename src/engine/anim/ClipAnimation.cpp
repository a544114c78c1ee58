/*
 * Plays one keyframe clip at a time on its game object. Update hands the frame time to Advance,
 * which moves m_time, has Sample write the pose and, at a clip's end, picks the loop, the next
 * queued clip or nothing before telling the listeners. SampleProperty and Duration rely on sorted
 * keys, so Validate must run before a clip plays. m_playing and m_queue point into clips, so its
 * elements must stay in place while one plays or waits.
 */
#include "engine/anim/ClipAnimation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

// Caps the clip ends handled in one Advance, so a very short loop and a long step cannot hold up
// the frame; time left beyond the cap is dropped.
constexpr int kMaxLoopsPerStep = 1000;

float Lerp(float a, float b, float u) {
    return a + (b - a) * u;
}
Vec2 Lerp(Vec2 a, Vec2 b, float u) {
    return {Lerp(a.x, b.x, u), Lerp(a.y, b.y, u)};
}

// The value of one property at `t` from the keys that set it; nullopt when none do.
template <class T>
std::optional<T> SampleProperty(const std::vector<ClipKey>& keys, std::optional<T> ClipKey::*member,
                                float t) {
    // The latest key before t that sets this property; keys that leave it unset are passed over.
    const ClipKey* before = nullptr;
    for (const ClipKey& k : keys) {
        if (!(k.*member)) continue;
        if (k.time >= t) {
            if (!before || k.time <= before->time) return *(k.*member);
            // With rotation 0 at time 0 and 12 at 0.1, t = 0.05 gives u = 0.5 and a result of 6.
            float u = (t - before->time) / (k.time - before->time);
            return Lerp(*(before->*member), *(k.*member), u);
        }
        before = &k;
    }
    if (before) return *(before->*member);
    return std::nullopt;
}

}  // namespace

void ClipAnimation::Validate(std::vector<ClipData>& clips) {
    std::set<std::string> names;
    for (auto& c : clips) {
        if (c.name.empty()) throw TemplateError("a clip needs a name");
        if (!names.insert(c.name).second)
            throw TemplateError(fmt::format("clip '{}' is defined twice", c.name));
        if (c.keys.empty()) throw TemplateError(fmt::format("clip '{}' has no keys", c.name));
        // The negated comparison also refuses NaN, which would break the sort below.
        for (const auto& k : c.keys)
            if (!(k.time >= 0) || !std::isfinite(k.time))
                throw TemplateError(fmt::format("clip '{}': a key time must be 0 or more", c.name));
        // Stable, so keys with equal times keep their written order. Such a pair makes a jump: the
        // first value is reached at that time and the second applies just after. Sorting also has
        // to come before Duration, which reads the last key.
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
        // A loop of zero length would use up no time in Advance and end again and again within one
        // step.
        if (c.loop && c.Duration() <= 0)
            throw TemplateError(
                fmt::format("clip '{}': a looping clip needs a last key after 0", c.name));
    }
}

const ClipData* ClipAnimation::FindClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void ClipAnimation::Start() {
    // A clip that was started before Start ran is left playing.
    if (playAutomatically && !clip.empty() && !m_playing) Play(clip);
}

void ClipAnimation::Update(float dt) {
    Advance(dt);
}

bool ClipAnimation::Play(std::string_view name) {
    const ClipData* c = FindClip(name);
    if (!c) {
        EngineLog::Error(fmt::format("{}: no clip '{}'", gameObject().name(), name));
        return false;
    }
    m_queue.clear();
    m_playing = c;
    m_time = 0;
    // Shows the first pose at once instead of leaving the old one until the next Update.
    Sample(*c, 0);
    return true;
}

bool ClipAnimation::PlayQueued(std::string_view name) {
    const ClipData* c = FindClip(name);
    if (!c) {
        EngineLog::Error(fmt::format("{}: no clip '{}'", gameObject().name(), name));
        return false;
    }
    if (!m_playing) return Play(name);
    m_queue.push_back(c);
    return true;
}

void ClipAnimation::Stop() {
    m_playing = nullptr;
    m_queue.clear();
    m_time = 0;
}

std::string_view ClipAnimation::Current() const {
    return m_playing ? std::string_view(m_playing->name) : std::string_view();
}

int ClipAnimation::AddCompleteListener(CompleteCallback fn) {
    m_listeners.push_back({m_nextId, std::move(fn)});
    return m_nextId++;
}

void ClipAnimation::RemoveListener(int id) {
    for (auto& l : m_listeners)
        if (l.id == id) l.removed = true;
    // While listeners are being called the entry is only marked, because erasing it would shift
    // the indices NotifyComplete is walking; the outermost call erases it afterwards.
    if (m_dispatchDepth == 0)
        std::erase_if(m_listeners, [](const Listener& l) { return l.removed; });
}

void ClipAnimation::NotifyComplete(const std::string& name) {
    ++m_dispatchDepth;
    // The count is taken up front, so a listener added during the calls first hears the next
    // completion.
    for (size_t i = 0, n = m_listeners.size(); i < n; ++i) {
        if (m_listeners[i].removed) continue;
        auto fn = m_listeners[i].fn;  // survives the list growing inside the call
        fn(name);
    }
    if (--m_dispatchDepth == 0)
        std::erase_if(m_listeners, [](const Listener& l) { return l.removed; });
}

void ClipAnimation::Advance(float dt) {
    if (!m_playing || !(dt > 0)) return;
    float left = dt;
    for (int guard = 0; guard < kMaxLoopsPerStep && m_playing; ++guard) {
        const ClipData* c = m_playing;
        const float d = c->Duration();
        if (m_time + left < d) {
            m_time += left;
            Sample(*c, m_time);
            return;
        }
        // At time 0.9 of a 1-second clip, a step of 0.3 uses 0.1 to reach the end and carries 0.2
        // into whatever plays next.
        left -= d - m_time;
        Sample(*c, d);
        const std::string name = c->name;  // a callback may replace the clip list's entry in use
        // The next state is set before the listeners run, so a Play or Stop made by a listener has
        // the last word.
        if (c->loop) {
            m_time = 0;
        } else if (!m_queue.empty()) {
            m_playing = m_queue.front();
            m_queue.erase(m_queue.begin());
            m_time = 0;
        } else {
            m_playing = nullptr;
            m_time = 0;
        }
        NotifyComplete(name);
        // Whatever plays now (the loop again, the queued clip, or one the callback chose) takes
        // the rest of the step.
        if (left <= 0) {
            // The step ended exactly on the clip's end, so a following clip shows its opening pose
            // now. A loop keeps its end pose until the next step.
            if (m_playing && m_playing != c) Sample(*m_playing, m_time);
            return;
        }
    }
}

void ClipAnimation::Sample(const ClipData& data, float t) {
    Transform& tr = transform();
    if (auto p = SampleProperty(data.keys, &ClipKey::position, t)) {
        // Clips hold only x and y, so the present z is written back, here and for scale.
        Vec3 cur = tr.localPosition();
        tr.SetLocalPosition({p->x, p->y, cur.z});
    }
    if (auto s = SampleProperty(data.keys, &ClipKey::scale, t)) {
        Vec3 cur = tr.localScale();
        tr.SetLocalScale({s->x, s->y, cur.z});
    }
    if (auto r = SampleProperty(data.keys, &ClipKey::rotation, t)) tr.SetLocalRotationZ(*r);
    if (auto a = SampleProperty(data.keys, &ClipKey::alpha, t)) {
        float alpha = std::clamp(*a, 0.f, 1.f);
        // Only the first of these components found receives the alpha.
        if (auto* g = gameObject().GetComponent<CanvasGroup>())
            g->alpha = alpha;
        else if (auto* gr = gameObject().GetComponent<Graphic>())
            gr->color.a = alpha;
        else if (auto* sp = gameObject().GetComponent<SpriteRenderer>())
            sp->color.a = alpha;
    }
}

}  // namespace eng
