/*
 * Finds a sound's text score under the asset roots, parses it and has the synthesiser turn it into
 * a clip. Whether the samples are made at once or on first use depends on the current AudioSystem,
 * which must therefore be set up before a load.
 */
#include "engine/audio/AudioClipLoader.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"
#include "engine/resources/Resources.h"

namespace eng {

AudioClipPtr AudioClipLoader::Load(const std::string& resourcePath) {
    auto file = Resources::Locate(resourcePath, {".txt"});
    if (!file) return nullptr;
    auto text = Resources::ReadFile(*file);
    if (!text) throw SynthError(*file + ": cannot be read");
    const SynthScore score = SynthScore::Parse(*text, *file);
    const auto slash = resourcePath.find_last_of('/');
    // The clip drops its folders: "audio/fx/se_compose" is named "se_compose".
    const std::string name =
        slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    // Without a sound device nothing may ever hear the clip: it is made when first mixed.
    // With one, it is made now, so the device's thread never waits for it.
    if (!AudioSystem::Current().hasDevice()) return Synthesizer::RenderOnFirstUse(score, name);
    return Synthesizer::Render(score, name);
}

std::vector<std::string> AudioClipLoader::ListAll() {
    namespace fs = std::filesystem;
    // The set also merges a path that several roots provide into one entry.
    std::set<std::string> found;
    for (const auto& root : Resources::Roots()) {
        const fs::path base = fs::path(root) / "audio";
        std::error_code ec;
        if (!fs::is_directory(base, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(base, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".txt") continue;
            // Relative to the root, not to `base`, so the result keeps its "audio/" prefix and can
            // be passed straight to Load.
            fs::path rel = fs::relative(it->path(), root, ec);
            if (ec) continue;
            rel.replace_extension();
            found.insert(rel.generic_string());
        }
    }
    return {found.begin(), found.end()};
}

}  // namespace eng
