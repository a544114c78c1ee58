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
    m_gateLevel = HeldLevel(m_gate);
}

float Envelope::HeldLevel(size_t n) const {
    if (n < m_attack) return float(n) / float(m_attack);
    n -= m_attack;
    if (n < m_decay) return m_sustain + (1.f - m_sustain) * Cube(1.f - float(n) / float(m_decay));
    return m_sustain;
}

float Envelope::Next() {
    const size_t n = m_n++;
    if (n < m_gate) return HeldLevel(n);
    const size_t r = n - m_gate;
    if (r >= m_release) return 0.f;
    return m_gateLevel * Cube(1.f - float(r) / float(m_release));
}

}  // namespace eng
