// The template compiler: any JSON tree registered as a template, then loaded.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/resources/TemplateLoader.h"
#include "game/RegisterGameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureContext();
    // Registers the components once per process, on the first input.
    static const bool registered = (RegisterGameComponents(), true);
    (void)registered;
    // Malformed JSON gives a discarded value instead of an exception, and comments are skipped.
    const auto tree = nlohmann::ordered_json::parse(data, data + size, nullptr, false, true);
    if (tree.is_discarded()) return 0;
    // Inputs share one name, so a template cached from the previous one must go.
    eng::TemplateLoader::ClearCache();
    try {
        eng::TemplateLoader::Register("Fuzz/Input", tree);
        eng::TemplateLoader::Load("Fuzz/Input");
    } catch (const eng::TemplateError&) {
    }
    return 0;
}
