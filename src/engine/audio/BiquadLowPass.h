#pragma once
// A resonant two-pole low-pass filter (the usual biquad design), used to soften the
// synthesiser's bright waves. The cutoff may move while it runs (filter sweeps).
namespace eng {

class BiquadLowPass {
  public:
    BiquadLowPass(float cutoffHz, float q, int sampleRate);
    // Recomputes the coefficients; the state carries on, so sweeps are smooth.
    void SetCutoff(float cutoffHz);
    float Process(float x) {
        const float y = m_b0 * x + m_z1;
        m_z1 = m_b1 * x - m_a1 * y + m_z2;
        m_z2 = m_b0 * x - m_a2 * y;  // b2 equals b0 for a low-pass
        return y;
    }

  private:
    float m_q, m_rate;
    float m_b0 = 1, m_b1 = 0, m_a1 = 0, m_a2 = 0;
    float m_z1 = 0, m_z2 = 0;
};

}  // namespace eng
