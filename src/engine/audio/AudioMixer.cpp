/*
 * Mixes a fixed pool of voices into interleaved stereo and keeps the sum within a bound. Play
 * claims a slot and returns an id; the setters find the voice again by that id and change its
 * targets, which the next block ramps towards. Mix renders the busy voices and then applies master
 * volume and limiter, while Advance moves the same voices through time without producing sound.
 * Both release voices that have ended or faded out. The public calls take the mutex, because
 * voices, busy mask and master volume are shared between them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {
namespace {
constexpr double kFixedOne = 4294967296.0;  // 1.0 in 32.32 fixed point
constexpr float kFracScale = float(1.0 / kFixedOne);
constexpr float kRampStep = 1.f / AudioMixer::kRampFrames;
// The limiter lets go of a peak over about 100 ms.
const float kLimiterRelease = float(1.0 - std::exp(-1.0 / (0.1 * AudioMixer::kSampleRate)));

// Source frames to move per output frame, in 32.32 fixed point: pitch 1.5 gives 1.5 x 2^32. NaN
// must go before the clamp, which would let it through, and MixVoice divides by the step, so
// kMinPitch has to stay above 0.
uint64_t PitchStep(float pitch) {
    if (!std::isfinite(pitch)) pitch = 1;
    pitch = std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch);
    return uint64_t(double(pitch) * kFixedOne);
}
float SafeVolume(float v) {
    return std::isfinite(v) ? std::max(0.f, v) : 0.f;
}

// One step of a volume ramp towards its target.
inline float RampGain(float g, float target) {
    // The min and max stop the ramp exactly on the target, which the tests for g == 0 and g !=
    // target rely on.
    if (g < target) return std::min(target, g + kRampStep);
    return std::max(target, g - kRampStep);
}
}  // namespace

AudioMixer::AudioMixer() = default;

// The low bits of an id give the slot and the whole id must match, so an id kept after its slot
// was reused finds nothing.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    const size_t slot = size_t(id & ((1u << kSlotBits) - 1));
    if (id == 0 || slot >= m_voices.size()) return nullptr;
    Voice& v = m_voices[slot];
    return v.id == id && v.state != State::Free ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

template <class F>
void AudioMixer::ForEachBusy(F f) {
    // Walks a copy of the mask from the lowest set bit up, so `f` may release the voice it is
    // given.
    for (uint64_t b = m_busy; b; b &= b - 1) f(m_voices[size_t(std::countr_zero(b))]);
}

AudioMixer::Voice& AudioMixer::Allocate() {
    // Shifting a 64-bit one by 64 is undefined, hence the separate case for a full mask.
    constexpr uint64_t kAll = kMaxVoices == 64 ? ~uint64_t(0) : (uint64_t(1) << kMaxVoices) - 1;
    if (const uint64_t free = kAll & ~m_busy) return m_voices[size_t(std::countr_zero(free))];
    // Full: a fading voice goes first, then the oldest one-shot, then the oldest loop.
    Voice* best = nullptr;
    auto rank = [](const Voice& v) { return v.state == State::Stopping ? 0 : v.loop ? 2 : 1; };
    for (auto& v : m_voices)
        if (!best || rank(v) < rank(*best) || (rank(v) == rank(*best) && v.id < best->id))
            best = &v;
    // Drops the old clip and clears the busy bit; Play sets the bit again for either kind of slot.
    Release(*best);
    return *best;
}

void AudioMixer::Release(Voice& v) {
    v.state = State::Free;
    v.clip.reset();
    m_busy &= ~(uint64_t(1) << (&v - m_voices.data()));
}

AudioMixer::VoiceId AudioMixer::Play(AudioClipPtr clip, float volume, float pitch, bool loop) {
    if (!clip || clip->frames() == 0) return 0;
    const auto lock = Lock();
    Voice& v = Allocate();
    m_busy |= uint64_t(1) << (&v - m_voices.data());
    v.state = State::Playing;
    // The serial sits above the slot bits, so a later voice has a larger id and Allocate can
    // compare ids to find the oldest.
    v.id = m_nextSerial++ << kSlotBits | VoiceId(&v - m_voices.data());
    v.clip = std::move(clip);
    v.pos = 0;
    v.step = PitchStep(pitch);
    // A clip starts at its own level: its attack is part of the sound.
    v.gain = v.target = SafeVolume(volume);
    v.loop = loop;
    return v.id;
}

void AudioMixer::Stop(VoiceId id) {
    const auto lock = Lock();
    // A stopped voice stays busy until its gain reaches 0. SetVolume ignores it meanwhile, so a
    // fade cannot be undone.
    if (Voice* v = Find(id); v && v->state == State::Playing) {
        v->state = State::Stopping;
        v->target = 0;
    }
}

void AudioMixer::StopAll() {
    const auto lock = Lock();
    ForEachBusy([](Voice& v) {
        if (v.state == State::Playing) {
            v.state = State::Stopping;
            v.target = 0;
        }
    });
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    const auto lock = Lock();
    const Voice* v = Find(id);
    return v && v->state == State::Playing;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    const auto lock = Lock();
    if (Voice* v = Find(id); v && v->state == State::Playing) v->target = SafeVolume(volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    const auto lock = Lock();
    if (Voice* v = Find(id)) v->step = PitchStep(pitch);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    const auto lock = Lock();
    if (Voice* v = Find(id)) v->loop = loop;
}

double AudioMixer::Position(VoiceId id) const {
    const auto lock = Lock();
    const Voice* v = Find(id);
    if (!v || v->state != State::Playing) return -1;
    // Seconds into the clip's own samples: at pitch 2 this grows twice as fast as real time.
    return double(v->pos) / kFixedOne / kSampleRate;
}

int AudioMixer::ActiveVoices() const {
    const auto lock = Lock();
    return std::popcount(m_busy);
}

void AudioMixer::SetMasterVolume(float volume) {
    const auto lock = Lock();
    m_master = SafeVolume(volume);
}

float AudioMixer::masterVolume() const {
    const auto lock = Lock();
    return m_master;
}

// Returns false once a one-shot has ended; its clip is gone by then, so the caller must not use
// the voice further.
bool AudioMixer::WrapOrEnd(Voice& v) {
    const uint64_t end = uint64_t(v.clip->frames()) << 32;
    if (v.pos < end) return true;
    if (!v.loop) {
        Release(v);
        return false;
    }
    // The remainder keeps the overshoot, so a loop stays in time: position 100.5 in a 100-frame
    // clip becomes 0.5.
    v.pos %= end;
    return true;
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    const float* d = v.clip->data();
    const size_t len = v.clip->frames();
    const bool stereo = v.clip->channels() == 2;
    // Below this position a frame and its successor both lie inside the clip.
    const uint64_t lastPos = uint64_t(len - 1) << 32;
    float g = v.gain;
    const float target = v.target;
    int i = 0;
    while (i < frames) {
        if (!WrapOrEnd(v)) return;
        if (v.pos < lastPos) {
            // Steps that can be taken before reaching lastPos, rounded up. With 4 frames, position
            // 0 and pitch 2 this is 3 / 2, so 2: frames 0 and 2 are read and the inner loop needs
            // no bounds check.
            const uint64_t safe = (lastPos - v.pos + v.step - 1) / v.step;
            // The minimum is taken in 64 bits, since `safe` may not fit an int.
            const int run = int(std::min<uint64_t>(uint64_t(frames - i), safe));
            uint64_t pos = v.pos;
            float* o = out + 2 * i;
            if (stereo) {
                for (int k = 0; k < run; ++k, pos += v.step, o += 2) {
                    const size_t idx = size_t(pos >> 32);
                    const float f = float(pos & 0xffffffffu) * kFracScale;
                    const float* s = d + 2 * idx;
                    if (g != target) g = RampGain(g, target);
                    o[0] += (s[0] + (s[2] - s[0]) * f) * g;
                    o[1] += (s[1] + (s[3] - s[1]) * f) * g;
                }
            } else {
                for (int k = 0; k < run; ++k, pos += v.step, o += 2) {
                    const size_t idx = size_t(pos >> 32);
                    const float f = float(pos & 0xffffffffu) * kFracScale;
                    if (g != target) g = RampGain(g, target);
                    const float s = (d[idx] + (d[idx + 1] - d[idx]) * f) * g;
                    o[0] += s;
                    o[1] += s;
                }
            }
            v.pos = pos;
            i += run;
        } else {
            // The last frame: it leads into the first one of a loop, or into silence.
            const float f = float(v.pos & 0xffffffffu) * kFracScale;
            if (g != target) g = RampGain(g, target);
            for (int c = 0; c < 2; ++c) {
                const int ch = stereo ? c : 0;
                const int chans = stereo ? 2 : 1;
                const float a = d[(len - 1) * chans + ch];
                const float b = v.loop ? d[ch] : 0.f;
                out[2 * i + c] += (a + (b - a) * f) * g;
            }
            v.pos += v.step;
            ++i;
        }
        if (v.state == State::Stopping && g == 0) break;
    }
    v.gain = g;
    if (v.state == State::Stopping && g == 0) Release(v);
}

// Does in one step what MixVoice does over `frames` frames, but asks the clip only for its length,
// so samples made on first use stay unmade.
void AudioMixer::SkipVoice(Voice& v, uint64_t frames) {
    const float gap = std::fabs(v.target - v.gain);
    if (gap <= kRampStep * float(frames))
        v.gain = v.target;
    else
        v.gain += (v.target > v.gain ? 1.f : -1.f) * kRampStep * float(frames);
    if (v.state == State::Stopping && v.gain == 0) {
        Release(v);
        return;
    }
    v.pos += v.step * frames;
    WrapOrEnd(v);
}

void AudioMixer::Limit(float* out, int frames) {
    const float m0 = m_appliedMaster, m1 = m_master;
    // The master volume moves evenly across the block and reaches its new value on the last frame,
    // which avoids a click.
    const float dm = (m1 - m0) / float(std::max(frames, 1));
    float g = m_limiterGain;
    for (int i = 0; i < frames; ++i) {
        const float master = m0 + dm * float(i + 1);
        float l = out[2 * i] * master, r = out[2 * i + 1] * master;
        // One NaN would otherwise stay in the limiter gain and spoil every later block.
        if (!std::isfinite(l)) l = 0;
        if (!std::isfinite(r)) r = 0;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // A peak of twice kLimit asks for a gain of 0.5, applied to both channels so the stereo
        // balance holds.
        const float want = peak > kLimit ? kLimit / peak : 1.f;
        // Instant attack keeps every sample inside the bound; the release is smooth.
        g = want < g ? want : g + (want - g) * kLimiterRelease;
        out[2 * i] = l * g;
        out[2 * i + 1] = r * g;
    }
    m_limiterGain = g;
    m_appliedMaster = m1;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + size_t(frames) * kChannels, 0.f);
    std::lock_guard lock(m_mutex);
    ForEachBusy([&](Voice& v) { MixVoice(v, out, frames); });
    Limit(out, frames);
}

void AudioMixer::Advance(double seconds) {
    // Written this way round so that NaN is turned away too.
    if (!(seconds > 0)) return;
    const auto lock = Lock();
    // The fraction of a frame is carried over: 44.1 frames move the voices by 44 and leave 0.1 for
    // the next call.
    m_advanceCarry += seconds * kSampleRate;
    const uint64_t frames = uint64_t(m_advanceCarry);
    m_advanceCarry -= double(frames);
    if (frames == 0) return;
    ForEachBusy([&](Voice& v) { SkipVoice(v, frames); });
    // No output was ramped here, so the next Mix starts from the current master volume and not
    // from an outdated one.
    m_appliedMaster = m_master;
}

}  // namespace eng
