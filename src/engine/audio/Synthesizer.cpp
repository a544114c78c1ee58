#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

void RenderNote(const SynthInstrument& in, const SynthNote& n, uint32_t seed,
                std::vector<float>& buf) {
    const size_t start = Frames(n.start);
    if (start >= buf.size()) return;
    Envelope env(in.attack, in.decay, in.sustain, in.release, n.length, kRate);
    const size_t total = std::min(env.totalFrames(), buf.size() - start);
    Oscillator osc(in.wave, in.duty, seed);
    std::optional<BiquadLowPass> filter;
    if (in.lowpass > 0) filter.emplace(in.lowpass, in.resonance, kRate);
    const bool sweeping = filter && in.sweepTo > 0;
    const float gain = in.volume * n.velocity;
    const float baseCps = n.frequency * (in.wave == Waveform::Noise ? kNoiseRate : 1.f) / kRate;
    const bool bending = in.slide != 0 || in.vibratoDepth > 0;
    osc.SetFrequency(baseCps);
    float* out = buf.data() + start;
    for (size_t b = 0; b < total; b += kBlock) {
        const size_t count = std::min(kBlock, total - b);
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
        if (sweeping)
            filter->SetCutoff(in.lowpass * std::pow(in.sweepTo / in.lowpass,
                                                    float(std::min(1.0, t / in.sweepTime))));
        const float tr0 = Tremolo(in, t), tr1 = Tremolo(in, t + double(kBlock) / kRate);
        const float trStep = (tr1 - tr0) / float(kBlock);
        float tr = tr0 * gain;
        const float trStepGain = trStep * gain;
        float* o = out + b;
        if (filter) {
            for (size_t i = 0; i < count; ++i, tr += trStepGain)
                o[i] += filter->Process(osc.Next()) * env.Next() * tr;
        } else {
            for (size_t i = 0; i < count; ++i, tr += trStepGain)
                o[i] += osc.Next() * env.Next() * tr;
        }
    }
}

void ApplyEcho(const SynthInstrument& in, std::vector<float>& buf) {
    if (in.echoDelay <= 0 || in.echoMix <= 0) return;
    const size_t d = std::max<size_t>(1, Frames(in.echoDelay));
    std::vector<float> wet(buf.size(), 0.f);
    for (size_t i = d; i < buf.size(); ++i) wet[i] = buf[i - d] + in.echoFeedback * wet[i - d];
    for (size_t i = 0; i < buf.size(); ++i) buf[i] += in.echoMix * wet[i];
}
}  // namespace

AudioClipPtr Synthesizer::Render(const SynthScore& score, const std::string& name) {
    bool stereo = false;
    double oneShotEnd = 0;
    double longestTail = 0;
    for (const SynthTrack& t : score.tracks) {
        const SynthInstrument& in = score.instruments[size_t(t.instrument)];
        if (in.pan != 0) stereo = true;
        double lastOff = 0;
        for (const SynthNote& n : t.notes) lastOff = std::max(lastOff, n.start + n.length);
        const double tail = std::max(0.001, double(in.release)) + EchoTail(in);
        longestTail = std::max(longestTail, tail);
        oneShotEnd = std::max(oneShotEnd, lastOff + tail);
    }
    const size_t loopFrames = Frames(score.length());
    const size_t bufFrames =
        score.loop ? loopFrames + Frames(longestTail) + 1 : Frames(oneShotEnd) + 1;
    const int channels = stereo ? 2 : 1;
    std::vector<float> mix(bufFrames * size_t(channels), 0.f);
    std::vector<float> track;
    for (size_t ti = 0; ti < score.tracks.size(); ++ti) {
        const SynthTrack& t = score.tracks[ti];
        const SynthInstrument& in = score.instruments[size_t(t.instrument)];
        track.assign(bufFrames, 0.f);
        for (size_t ni = 0; ni < t.notes.size(); ++ni)
            RenderNote(in, t.notes[ni], uint32_t(ti * 7919 + ni * 104729 + 1), track);
        ApplyEcho(in, track);
        if (stereo) {
            const float l = 1.f - std::max(0.f, in.pan), r = 1.f + std::min(0.f, in.pan);
            for (size_t i = 0; i < bufFrames; ++i) {
                mix[2 * i] += track[i] * l;
                mix[2 * i + 1] += track[i] * r;
            }
        } else {
            for (size_t i = 0; i < bufFrames; ++i) mix[i] += track[i];
        }
    }
    size_t frames = bufFrames;
    if (score.loop && loopFrames > 0) {
        // Tails past the end belong to the start of the next time round.
        for (size_t i = loopFrames; i < bufFrames; ++i)
            for (int c = 0; c < channels; ++c)
                mix[(i % loopFrames) * size_t(channels) + size_t(c)] +=
                    mix[i * size_t(channels) + size_t(c)];
        frames = loopFrames;
    } else {
        // Drop the silent end, then fade the last few milliseconds so nothing clicks.
        while (frames > 1) {
            bool quiet = true;
            for (int c = 0; c < channels; ++c)
                quiet =
                    quiet && std::fabs(mix[(frames - 1) * size_t(channels) + size_t(c)]) < 1e-4f;
            if (!quiet) break;
            --frames;
        }
        const size_t fade = std::min<size_t>(frames, kRate / 200);
        for (size_t i = 0; i < fade; ++i) {
            const float g = float(i) / float(fade);
            for (int c = 0; c < channels; ++c)
                mix[(frames - 1 - i) * size_t(channels) + size_t(c)] *= g;
        }
    }
    mix.resize(frames * size_t(channels));
    return std::make_shared<const AudioClip>(name, channels, std::move(mix));
}

}  // namespace eng
