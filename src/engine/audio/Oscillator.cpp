#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Residual of a unit-height step (times two) spread over the samples either side.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}
// Residual of a unit change of slope per sample: the integral of the step residual.
inline float PolyBlamp(float t, float dt) {
    if (t < dt) {
        const float x = 1.f - t / dt;
        return x * x * x * (1.f / 6.f);
    }
    if (t > 1.f - dt) {
        const float x = (t - 1.f) / dt + 1.f;
        return x * x * x * (1.f / 6.f);
    }
    return 0.f;
}
inline float Wrap01(float t) {
    return t >= 1.f ? t - 1.f : t;
}
// sin(2πt) for t in [0, 1), within 0.1 % and far cheaper than std::sin: a parabola with
// one refining step.
inline float Sine01(float t) {
    const float x = t < 0.5f ? 2.f * t : 2.f * t - 2.f;  // sin(πx), x in [-1, 1)
    const float y = 4.f * x - 4.f * x * std::fabs(x);
    return 0.225f * (y * std::fabs(y) - y) + y;
}
}  // namespace

Oscillator::Oscillator(Waveform wave, float duty, uint32_t seed)
    : m_wave(wave), m_duty(std::clamp(duty, 0.01f, 0.99f)), m_rng(seed ? seed : 0x9e3779b9u) {
    m_noiseValue = NextNoise();
}

void Oscillator::SetFrequency(float cyclesPerSample) {
    m_dt = std::clamp(cyclesPerSample, 1e-7f, 0.49f);
}

float Oscillator::NextNoise() {
    // xorshift32: cheap, repeatable and plenty white for effects.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return float(m_rng) * (2.f / 4294967296.f) - 1.f;
}

template <Waveform W>
void Oscillator::RenderWave(float* out, size_t n) {
    float t = m_phase;
    const float dt = m_dt;
    for (size_t i = 0; i < n; ++i) {
        float v;
        if constexpr (W == Waveform::Square) {
            v = (t < m_duty ? 1.f : -1.f) + PolyBlep(t, dt) -
                PolyBlep(Wrap01(t + 1.f - m_duty), dt);
        } else if constexpr (W == Waveform::Saw) {
            v = 2.f * t - 1.f - PolyBlep(t, dt);
        } else if constexpr (W == Waveform::Triangle) {
            v = t < 0.5f ? 4.f * t - 1.f : 3.f - 4.f * t;
            // The slope turns by 8·dt per sample at each corner: up at 0, down at 1/2.
            v += 8.f * dt * (PolyBlamp(t, dt) - PolyBlamp(Wrap01(t + 0.5f), dt));
        } else if constexpr (W == Waveform::Sine) {
            v = Sine01(t);
        } else {
            v = m_noiseValue;
        }
        out[i] = v;
        t += dt;
        if (t >= 1.f) {
            t -= 1.f;
            if constexpr (W == Waveform::Noise) m_noiseValue = NextNoise();
        }
    }
    m_phase = t;
}

void Oscillator::Render(float* out, size_t n) {
    switch (m_wave) {
        case Waveform::Square:
            RenderWave<Waveform::Square>(out, n);
            break;
        case Waveform::Saw:
            RenderWave<Waveform::Saw>(out, n);
            break;
        case Waveform::Triangle:
            RenderWave<Waveform::Triangle>(out, n);
            break;
        case Waveform::Sine:
            RenderWave<Waveform::Sine>(out, n);
            break;
        case Waveform::Noise:
            RenderWave<Waveform::Noise>(out, n);
            break;
    }
}

}  // namespace eng
