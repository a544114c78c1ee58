#pragma once
// Renders a score into a clip, once: every note through its instrument's oscillator,
// filter and envelope, each track through its echo, then the tracks summed (stereo when any
// instrument is panned). A looping score is cut to its exact length with every tail wrapped
// round to the start, so the seam cannot be heard; a one-shot ends when its last tail has
// died away.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthScore.h"

namespace eng {

class Synthesizer {
  public:
    static AudioClipPtr Render(const SynthScore& score, const std::string& name);
    // A looping score's clip with its samples made on first use; the length and channels
    // are known from the score alone. A one-shot is rendered at once (its end is found in
    // the samples).
    static AudioClipPtr RenderOnFirstUse(const SynthScore& score, const std::string& name);
};

}  // namespace eng
