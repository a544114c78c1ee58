#pragma once
// One band-limited oscillator of the synthesiser. Square and saw correct their jumps with
// polyBLEP and the triangle its corners with polyBLAMP, so high notes do not fold back into
// audible aliases; noise is sample-and-hold white noise whose rate follows the frequency.
// Lives for one note.
#include <cstddef>
#include <cstdint>

namespace eng {

enum class Waveform { Square, Saw, Triangle, Sine, Noise };

class Oscillator {
  public:
    // `duty` is the high share of a square's period; `seed` makes noise repeatable.
    Oscillator(Waveform wave, float duty, uint32_t seed);
    // Frequency in cycles per sample (Hz / sample rate), below 0.5.
    void SetFrequency(float cyclesPerSample);
    // Writes the next `n` samples, in [-1, 1] give or take the correction ripples.
    void Render(float* out, size_t n);

  private:
    float NextNoise();
    template <Waveform W>
    void RenderWave(float* out, size_t n);

    Waveform m_wave;
    float m_duty;
    float m_phase = 0;
    float m_dt = 0;
    uint32_t m_rng;
    float m_noiseValue = 0;
};

}  // namespace eng
