#pragma once
// Renders a score into a clip, once: every note through its instrument's oscillator,
// filter and envelope, each track through its echo, then the tracks summed (stereo when any
// instrument is panned). A looping score is cut to its exact length with every tail wrapped
// round to the start, so the seam cannot be heard; a one-shot ends where its last envelope
// reaches silence, or its last echo has died away. Both lengths follow from the score alone.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthScore.h"

namespace eng {

class Synthesizer {
  public:
    static AudioClipPtr Render(const SynthScore& score, const std::string& name);
    // The same clip with its samples made on first use (a mix or a test reading them): a
    // silent run knows every length and channel count without rendering anything.
    static AudioClipPtr RenderOnFirstUse(const SynthScore& score, const std::string& name);
};

}  // namespace eng
