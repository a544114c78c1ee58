// The settings file and the key = value texts of languages and configuration.
#include "FuzzSupport.h"
#include "game/core/KeyValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    try {
        eng::Settings::Parse(text, "fuzz.ini");
    } catch (const eng::SettingsError&) {
    }
    KeyValueText::Parse(text, true);
    KeyValueText::Parse(text, false);
    return 0;
}
