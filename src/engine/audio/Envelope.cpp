#include "engine/audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
size_t Frames(double seconds, int rate) {
    return size_t(std::llround(std::max(0.0, seconds) * rate));
}
inline float Cube(float x) {
    return x * x * x;
}
}  // namespace

Envelope::Envelope(float attack, float decay, float sustain, float release, double gateSeconds,
                   int sampleRate)
    // At least a millisecond of attack and release: an instant edge is a click.
    : m_attack(std::max<size_t>(Frames(attack, sampleRate), size_t(sampleRate / 1000))),
      m_decay(Frames(decay, sampleRate)),
      m_gate(Frames(gateSeconds, sampleRate)),
      m_release(std::max<size_t>(Frames(release, sampleRate), size_t(sampleRate / 1000))),
      m_sustain(std::clamp(sustain, 0.f, 1.f)) {
    m_invAttack = 1.f / float(m_attack);
    m_invDecay = m_decay ? 1.f / float(m_decay) : 0.f;
    m_invRelease = 1.f / float(m_release);
    m_gateLevel = HeldLevel(m_gate);
}

float Envelope::HeldLevel(size_t n) const {
    if (n < m_attack) return float(n) * m_invAttack;
    n -= m_attack;
    if (n < m_decay) return m_sustain + (1.f - m_sustain) * Cube(1.f - float(n) * m_invDecay);
    return m_sustain;
}

size_t Envelope::FramesAbove(float floor) const {
    // The level rises to 1, falls to the gate's level and then to silence, so it is above
    // the floor on one stretch: its end is where the release, or else the decay, crosses it.
    const double f = floor;
    if (f > 1 || m_gate == 0) return 0;
    if (m_gateLevel >= f) {
        const double k = std::floor(m_release * (1 - std::cbrt(f / m_gateLevel)));
        return m_gate + std::min(m_release, size_t(k) + 1);
    }
    // Closed during the attack: it never got up to the floor.
    if (m_gate <= m_attack) return 0;
    if (m_decay == 0) return m_attack;
    const double s = m_sustain;
    const double k = std::floor(m_decay * (1 - std::cbrt((f - s) / (1 - s))));
    return std::min(m_gate, m_attack + std::min(m_decay, size_t(k) + 1));
}

void Envelope::Apply(float* samples, size_t n) {
    // Segment by segment, so each inner loop is branch-free.
    size_t i = 0;
    while (i < n) {
        float* s = samples + i;
        const size_t left = n - i;
        size_t run;
        if (m_n < m_gate && m_n < m_attack) {
            run = std::min({left, m_attack - m_n, m_gate - m_n});
            const float base = float(m_n);
            for (size_t k = 0; k < run; ++k) s[k] *= (base + float(k)) * m_invAttack;
        } else if (m_n < m_gate && m_n < m_attack + m_decay) {
            run = std::min({left, m_attack + m_decay - m_n, m_gate - m_n});
            const float base = float(m_n - m_attack), range = 1.f - m_sustain;
            for (size_t k = 0; k < run; ++k)
                s[k] *= m_sustain + range * Cube(1.f - (base + float(k)) * m_invDecay);
        } else if (m_n < m_gate) {
            run = std::min(left, m_gate - m_n);
            for (size_t k = 0; k < run; ++k) s[k] *= m_sustain;
        } else if (m_n < m_gate + m_release) {
            run = std::min(left, m_gate + m_release - m_n);
            const float base = float(m_n - m_gate);
            for (size_t k = 0; k < run; ++k)
                s[k] *= m_gateLevel * Cube(1.f - (base + float(k)) * m_invRelease);
        } else {
            run = left;
            for (size_t k = 0; k < run; ++k) s[k] = 0.f;
        }
        i += run;
        m_n += run;
    }
}

}  // namespace eng
