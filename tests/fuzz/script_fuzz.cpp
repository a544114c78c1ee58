// The command-line readers of files: scripts and presets.
#include "FuzzSupport.h"
#include "app/Preset.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    try {
        app::ParseScript(text, "fuzz.script");
    } catch (const app::ScriptError&) {
    }
    try {
        app::ReadPreset(text, "fuzz.json");  // read and checked, not written
    } catch (const app::PresetError&) {
    }
    return 0;
}
