#pragma once
// A finished piece of sound: float samples at the mixer's rate, mono or interleaved
// stereo. Immutable once made and shared by every voice that plays it, so it lives as long
// as its last player (clips are handed around as shared pointers to const).
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    // `samples` holds frames × channels values; channels is 1 or 2.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // A clip whose length is known but whose samples are made on first use (a silent run
    // plays sounds without ever hearing them). `render` must give frames × channels values.
    AudioClip(std::string name, int channels, size_t frames,
              std::function<std::vector<float>()> render);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    size_t frames() const { return m_frames; }
    // Seconds at normal pitch.
    double length() const { return double(m_frames) / kSampleRate; }
    const float* data() const { return samples().data(); }
    const std::vector<float>& samples() const {
        if (m_render) std::call_once(m_rendered, [this] { Render(); });
        return m_samples;
    }
    // Whether the samples exist yet.
    bool rendered() const { return !m_render || m_done; }
    // Largest absolute sample value.
    float Peak() const;

  private:
    void Render() const;

    std::string m_name;
    int m_channels;
    size_t m_frames;
    mutable std::vector<float> m_samples;
    std::function<std::vector<float>()> m_render;
    mutable std::once_flag m_rendered;
    mutable bool m_done = false;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
