#pragma once
// A sound described as text: instruments (a wave with its envelope, filter, slides,
// vibrato, tremolo and echo) and tracks of notes on a grid of steps, tracker fashion.
// Effects and music use the same format; a score marked `loop` repeats seamlessly.
//
//   # comment
//   tempo 112 4              beats per minute and steps per beat (or: step 0.05 seconds)
//   loop                     the clip repeats: note tails wrap round to its start
//   instrument bell          until `end`: wave, duty, envelope, volume, pan, lowpass,
//     wave triangle            sweep, slide, vibrato, tremolo, echo
//     envelope 0.005 0.3 0.2 0.4
//   end
//   pattern hook             a named run of steps, used in tracks as @hook
//     E5 - G5 . | C6 - - .
//   end
//   track melody bell        notes played by one instrument
//     @hook @hook^-2*2 C5:0.6 - - .
//   end
//
// Steps: a note (C4, F#5, Bb3; chords as C4+E4+G4; ":0.6" sets the velocity), "-" holds
// the previous step, "." is silence, "|" is only a bar line for the eye. "@name" plays a
// pattern defined earlier, "^N" transposes it by N semitones and "*N" repeats it.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Oscillator.h"

namespace eng {

// A malformed sound file; the message starts with "file:line:".
class SynthError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SynthInstrument {
    std::string name;
    Waveform wave = Waveform::Square;
    float duty = 0.5f;
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float volume = 0.5f, pan = 0;
    float lowpass = 0, resonance = 0.707f;  // lowpass 0: no filter
    float sweepTo = 0, sweepTime = 0;       // the cutoff moves to sweepTo over sweepTime
    float slide = 0, slideTime = 0;         // semitones, over seconds from the note's start
    float vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;  // Hz, semitones, seconds
    float tremoloRate = 0, tremoloDepth = 0;                    // Hz, share of the level
    float echoDelay = 0, echoFeedback = 0, echoMix = 0;
};

struct SynthNote {
    double start = 0, length = 0;  // seconds; length is the time the key is held
    float frequency = 440;
    float velocity = 1;
};

struct SynthTrack {
    std::string name;
    int instrument = 0;
    std::vector<SynthNote> notes;
    double length = 0;  // seconds, rests included
};

class SynthScore {
  public:
    static constexpr double kMaxLength = 120;

    // Throws SynthError naming `fileName` and the line of the first problem.
    static SynthScore Parse(std::string_view text, const std::string& fileName);

    double stepSeconds = 0.125;
    bool loop = false;
    std::vector<SynthInstrument> instruments;
    std::vector<SynthTrack> tracks;

    // The longest track, in seconds.
    double length() const;
};

}  // namespace eng
