/*
 * Turns a cutoff and a resonance into the coefficients that Process() applies to each sample.
 */
#include "engine/audio/BiquadLowPass.h"

#include <algorithm>
#include <cmath>

namespace eng {

BiquadLowPass::BiquadLowPass(float cutoffHz, float q, int sampleRate)
    : m_q(std::clamp(q, 0.3f, 10.f)), m_rate(float(sampleRate)) {
    SetCutoff(cutoffHz);
}

void BiquadLowPass::SetCutoff(float cutoffHz) {
    // Kept under half the sample rate: at 44100 Hz the highest cutoff is 19845 Hz.
    const float fc = std::clamp(cutoffHz, 10.f, 0.45f * m_rate);
    const float w0 = 2.f * 3.14159265f * fc / m_rate;
    const float cs = std::cos(w0), alpha = std::sin(w0) / (2.f * m_q);
    const float a0 = 1.f + alpha;
    m_b0 = (1.f - cs) * 0.5f / a0;
    m_b1 = (1.f - cs) / a0;
    m_a1 = -2.f * cs / a0;
    m_a2 = (1.f - alpha) / a0;
}

}  // namespace eng
