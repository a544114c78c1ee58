#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace eng {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : m_name(std::move(name)), m_channels(channels), m_samples(std::move(samples)) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip '" + m_name + "': channels must be 1 or 2");
    // A trailing half frame would make the mixer read past the end.
    m_samples.resize(m_samples.size() - m_samples.size() % size_t(channels));
    m_frames = m_samples.size() / size_t(channels);
}

AudioClip::AudioClip(std::string name, int channels, size_t frames,
                     std::function<std::vector<float>()> render)
    : m_name(std::move(name)), m_channels(channels), m_frames(frames), m_render(std::move(render)) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip '" + m_name + "': channels must be 1 or 2");
}

void AudioClip::Render() const {
    m_samples = m_render();
    // The mixer was told the length up front: hold it to exactly that.
    m_samples.resize(m_frames * size_t(m_channels), 0.f);
    m_done = true;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace eng
