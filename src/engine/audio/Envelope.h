#pragma once
// The attack-decay-sustain-release shape of one note. Attack rises linearly; decay and
// release fall along a cubic that starts steep like a natural decay yet lands exactly on
// its target, so a note always ends in true silence. A gate that closes before the decay is
// over releases from wherever the level has got to. Lives for one note.
#include <cstddef>

namespace eng {

class Envelope {
  public:
    // Times in seconds; `sustain` is a level in [0, 1]; the gate closes after `gateSeconds`.
    Envelope(float attack, float decay, float sustain, float release, double gateSeconds,
             int sampleRate);
    // Multiplies the next `n` samples by the envelope's level.
    void Apply(float* samples, size_t n);
    // Frames from the start until the release has finished.
    size_t totalFrames() const { return m_gate + m_release; }
    // Frames from the start after which the level stays below `floor` (a share of full
    // level, > 0): found from the shape alone, without applying anything.
    size_t FramesAbove(float floor) const;

  private:
    float HeldLevel(size_t n) const;

    size_t m_attack, m_decay, m_gate, m_release;
    float m_invAttack, m_invDecay, m_invRelease;
    float m_sustain;
    float m_gateLevel;
    size_t m_n = 0;
};

}  // namespace eng
