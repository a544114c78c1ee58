// The save-import reader on whatever file a player may hand it: it refuses with a reason or
// gives rows, and rows it accepts come back the same after writing them out again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "game/state/SaveArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureContext();
    const std::string text = fuzz::Text(data, size);
    std::string why;
    const auto rows = SaveArchive::Parse(text, &why);
    if (!rows) {
        if (why.empty()) std::abort();  // every refusal names its reason
        return 0;
    }
    std::string again;
    const auto back = SaveArchive::Parse(SaveArchive::Write(*rows), &again);
    if (!back || *back != *rows) std::abort();
    return 0;
}
