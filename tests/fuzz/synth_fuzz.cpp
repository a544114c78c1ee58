// Synthesiser scores: every line and field of the score format.
#include "FuzzSupport.h"
#include "engine/audio/SynthScore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        eng::SynthScore::Parse(fuzz::Text(data, size), "fuzz.txt");
    } catch (const eng::SynthError&) {
    }
    return 0;
}
