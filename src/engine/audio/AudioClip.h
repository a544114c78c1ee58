#pragma once
// A finished piece of sound: float samples at the mixer's rate, mono or interleaved
// stereo. Immutable once made and shared by every voice that plays it, so it lives as long
// as its last player (clips are handed around as shared pointers to const).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    // `samples` holds frames × channels values; channels is 1 or 2.
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    size_t frames() const { return m_frames; }
    // Seconds at normal pitch.
    double length() const { return double(m_frames) / kSampleRate; }
    const float* data() const { return m_samples.data(); }
    const std::vector<float>& samples() const { return m_samples; }
    // Largest absolute sample value.
    float Peak() const;

  private:
    std::string m_name;
    int m_channels;
    size_t m_frames;
    std::vector<float> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
