#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/audio/BiquadLowPass.h"
#include "engine/audio/Envelope.h"
#include "engine/audio/Oscillator.h"

namespace eng {
namespace {
constexpr int kRate = AudioClip::kSampleRate;
constexpr float kTwoPi = 6.2831853f;
// Pitch, filter and tremolo move at this control rate (frames); 0.7 ms is inaudible.
constexpr size_t kBlock = 32;
// Noise notes: the pitch sets how often the noise takes a new value.
constexpr float kNoiseRate = 8.f;

size_t Frames(double seconds) {
    return size_t(std::llround(std::max(0.0, seconds) * kRate));
}

// How long an echo stays above -60 dB.
double EchoTail(const SynthInstrument& in) {
    if (in.echoDelay <= 0 || in.echoMix <= 0) return 0;
    if (in.echoFeedback <= 0.001f) return in.echoDelay;
    const double repeats = std::ceil(std::log(0.001) / std::log(double(in.echoFeedback)));
    return std::min(4.0, in.echoDelay * (repeats + 1));
}

float Tremolo(const SynthInstrument& in, double t) {
    if (in.tremoloDepth <= 0) return 1.f;
    return 1.f - in.tremoloDepth * 0.5f * (1.f - std::cos(kTwoPi * in.tremoloRate * float(t)));
}

// One note at full velocity, from its start to the end of its release.
std::vector<float> RenderNote(const SynthInstrument& in, float frequency, double gateSeconds) {
    Envelope env(in.attack, in.decay, in.sustain, in.release, gateSeconds, kRate);
    const size_t total = env.totalFrames();
    std::vector<float> out(total);
    // Seeded by the pitch, so the same drum hit sounds the same every time.
    uint32_t seed;
    std::memcpy(&seed, &frequency, sizeof seed);
    Oscillator osc(in.wave, in.duty, seed * 2654435761u + 1);
    std::optional<BiquadLowPass> filter;
    if (in.lowpass > 0) filter.emplace(in.lowpass, in.resonance, kRate);
    const bool sweeping = filter && in.sweepTo > 0;
    const float baseCps = frequency * (in.wave == Waveform::Noise ? kNoiseRate : 1.f) / kRate;
    const bool bending = in.slide != 0 || in.vibratoDepth > 0;
    osc.SetFrequency(baseCps);
    for (size_t b = 0; b < total; b += kBlock) {
        const size_t count = std::min(kBlock, total - b);
        float* block = out.data() + b;
        const double t = double(b) / kRate;
        if (bending) {
            float semis = in.slide * float(std::min(1.0, t / in.slideTime));
            if (in.vibratoDepth > 0 && t >= in.vibratoDelay) {
                const double tv = t - in.vibratoDelay;
                // The vibrato eases in rather than starting at full depth.
                semis += in.vibratoDepth * float(std::min(1.0, tv / 0.15)) *
                         std::sin(kTwoPi * in.vibratoRate * float(tv));
            }
            osc.SetFrequency(baseCps * std::exp2(semis / 12.f));
        }
        osc.Render(block, count);
        if (filter) {
            if (sweeping)
                filter->SetCutoff(in.lowpass * std::pow(in.sweepTo / in.lowpass,
                                                        float(std::min(1.0, t / in.sweepTime))));
            for (size_t i = 0; i < count; ++i) block[i] = filter->Process(block[i]);
        }
        env.Apply(block, count);
        // Tremolo moves linearly across the block, from its value at the block's two ends.
        const float tr0 = Tremolo(in, t) * in.volume;
        const float trStep =
            (Tremolo(in, t + double(kBlock) / kRate) * in.volume - tr0) / float(kBlock);
        for (size_t i = 0; i < count; ++i) block[i] *= tr0 + trStep * float(i);
    }
    return out;
}

// Renders the notes of one instrument, each distinct note only once: a tune repeats its
// notes far more often than it changes them.
class NoteCache {
  public:
    explicit NoteCache(const SynthInstrument& in) : m_in(in) {}
    const std::vector<float>& Get(const SynthNote& n) {
        const auto key = std::make_pair(n.frequency, Frames(n.length));
        auto it = m_notes.find(key);
        if (it == m_notes.end())
            it = m_notes.emplace(key, RenderNote(m_in, n.frequency, n.length)).first;
        return it->second;
    }

  private:
    const SynthInstrument& m_in;
    std::map<std::pair<float, size_t>, std::vector<float>> m_notes;
};

void AddMono(const float* __restrict src, float* __restrict dst, size_t n, float gain) {
    for (size_t i = 0; i < n; ++i) dst[i] += src[i] * gain;
}

void AddStereo(const float* __restrict src, float* __restrict dst, size_t n, float gainL,
               float gainR) {
    for (size_t i = 0; i < n; ++i) {
        dst[2 * i] += src[i] * gainL;
        dst[2 * i + 1] += src[i] * gainR;
    }
}

// Adds a note's samples at `start` into mono or interleaved stereo `dst`.
void AddNote(const std::vector<float>& note, size_t start, float gainL, float gainR, float* dst,
             size_t dstFrames, int channels) {
    if (start >= dstFrames) return;
    const size_t n = std::min(note.size(), dstFrames - start);
    if (channels == 1)
        AddMono(note.data(), dst + start, n, gainL);
    else
        AddStereo(note.data(), dst + 2 * start, n, gainL, gainR);
}

// Adds the track with its echo into the mix. Only one delay's worth of history is kept.
void MixWithEcho(const SynthInstrument& in, const std::vector<float>& track, float gainL,
                 float gainR, float* mix, int channels) {
    const size_t d = std::max<size_t>(1, Frames(in.echoDelay));
    std::vector<float> dry(d, 0.f), wet(d, 0.f);
    size_t k = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        const float w = dry[k] + in.echoFeedback * wet[k];
        dry[k] = track[i];
        wet[k] = w;
        if (++k == d) k = 0;
        const float v = track[i] + in.echoMix * w;
        if (channels == 1) {
            mix[i] += v * gainL;
        } else {
            mix[2 * i] += v * gainL;
            mix[2 * i + 1] += v * gainR;
        }
    }
}

bool IsStereo(const SynthScore& score) {
    for (const SynthTrack& t : score.tracks)
        if (score.instruments[size_t(t.instrument)].pan != 0) return true;
    return false;
}

// Below this a sample counts as silence (-80 dB): a one-shot ends once it gets there.
constexpr double kSilence = 1e-4;
// No echo is followed further than this (a long delay with strong feedback).
constexpr size_t kMaxEchoFrames = 4 * kRate;

// Where a one-shot ends, from the score alone: once every note, and each repeat of it in its
// track's echo, has fallen below silence. A silent run takes the length from here without
// rendering, so the render cuts to exactly this too.
size_t OneShotFrames(const SynthScore& score) {
    size_t end = 0;
    for (const SynthTrack& t : score.tracks) {
        const SynthInstrument& in = score.instruments[size_t(t.instrument)];
        const bool echo = in.echoDelay > 0 && in.echoMix > 0;
        const size_t delay = std::max<size_t>(1, Frames(in.echoDelay));
        for (const SynthNote& n : t.notes) {
            const Envelope env(in.attack, in.decay, in.sustain, in.release, n.length, kRate);
            // The note, then its echoes: the first at the echo's mix, each next one quieter
            // by the feedback.
            double gain = double(in.volume) * n.velocity;
            for (size_t shift = 0; gain > kSilence && shift <= kMaxEchoFrames; shift += delay) {
                const size_t above = env.FramesAbove(float(kSilence / gain));
                if (above == 0) break;
                end = std::max(end, Frames(n.start) + above + shift);
                if (!echo) break;
                gain *= shift == 0 ? in.echoMix : in.echoFeedback;
            }
        }
    }
    // Even a silent score gives a frame, so it still plays (and ends) like any other.
    return std::max<size_t>(end, 1);
}

size_t ClipFrames(const SynthScore& score) {
    const size_t loopFrames = Frames(score.length());
    return score.loop && loopFrames > 0 ? loopFrames : OneShotFrames(score);
}

// The clip's samples: frames() × channels values, as ClipFrames and IsStereo say.
std::vector<float> RenderSamples(const SynthScore& score) {
    const bool stereo = IsStereo(score);
    const size_t loopFrames = Frames(score.length());
    const bool looping = score.loop && loopFrames > 0;
    double longestTail = 0;
    for (const SynthTrack& t : score.tracks) {
        const SynthInstrument& in = score.instruments[size_t(t.instrument)];
        longestTail = std::max(longestTail, std::max(0.001, double(in.release)) + EchoTail(in));
    }
    const size_t frames = ClipFrames(score);
    const size_t bufFrames = looping ? loopFrames + Frames(longestTail) + 1 : frames;
    const int channels = stereo ? 2 : 1;
    const size_t ch = size_t(channels);
    std::vector<float> mix(bufFrames * ch, 0.f);
    std::vector<float> track;
    std::vector<NoteCache> caches(score.instruments.begin(), score.instruments.end());
    for (const SynthTrack& t : score.tracks) {
        const SynthInstrument& in = score.instruments[size_t(t.instrument)];
        const float left = stereo ? 1.f - std::max(0.f, in.pan) : 1.f;
        const float right = stereo ? 1.f + std::min(0.f, in.pan) : 1.f;
        NoteCache& cache = caches[size_t(t.instrument)];
        // Notes go straight into the mix unless the track's echo needs them on their own.
        const bool echo = in.echoDelay > 0 && in.echoMix > 0;
        if (!echo) {
            for (const SynthNote& n : t.notes)
                AddNote(cache.Get(n), Frames(n.start), n.velocity * left, n.velocity * right,
                        mix.data(), bufFrames, channels);
            continue;
        }
        track.assign(bufFrames, 0.f);
        for (const SynthNote& n : t.notes)
            AddNote(cache.Get(n), Frames(n.start), n.velocity, n.velocity, track.data(), bufFrames,
                    1);
        MixWithEcho(in, track, left, right, mix.data(), channels);
    }
    if (looping) {
        // Tails past the end belong to the start of the next time round.
        for (size_t i = loopFrames; i < bufFrames; ++i)
            for (size_t c = 0; c < ch; ++c) mix[(i % loopFrames) * ch + c] += mix[i * ch + c];
    } else {
        // Fade the last few milliseconds so the cut at silence cannot click.
        const size_t fade = std::min<size_t>(frames, kRate / 200);
        for (size_t i = 0; i < fade; ++i)
            for (size_t c = 0; c < ch; ++c)
                mix[(frames - 1 - i) * ch + c] *= float(i) / float(fade);
    }
    mix.resize(frames * ch);
    return mix;
}
}  // namespace

AudioClipPtr Synthesizer::RenderOnFirstUse(const SynthScore& score, const std::string& name) {
    return std::make_shared<const AudioClip>(name, IsStereo(score) ? 2 : 1, ClipFrames(score),
                                             [score] { return RenderSamples(score); });
}

AudioClipPtr Synthesizer::Render(const SynthScore& score, const std::string& name) {
    return std::make_shared<const AudioClip>(name, IsStereo(score) ? 2 : 1, RenderSamples(score));
}

}  // namespace eng
