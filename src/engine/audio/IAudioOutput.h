#pragma once
// A sound device that pulls frames from the mixer on its own thread. The window's backend
// provides one; headless runs have none and the mixer runs silently on frame time.
#include <string>

namespace eng {

class AudioMixer;

class IAudioOutput {
  public:
    virtual ~IAudioOutput() = default;
    // Opens the device and starts pulling `mixer`, which must have been marked shared
    // (AudioMixer::SetShared; the audio system does it). False when there is no device; the
    // output has then logged one line saying why.
    virtual bool Start(AudioMixer& mixer) = 0;
    // Stops pulling; once it returns the mixer is no longer touched.
    virtual void Stop() = 0;
    // False once the device has gone away (unplugged, driver lost).
    virtual bool IsRunning() const = 0;
    // The driver and format in use, for the log.
    virtual std::string Describe() const = 0;
};

}  // namespace eng
