#pragma once
// Resource paths ("UI/ShopWindow", "Metas/defender", "audio/fx/se_compose") map to files
// under the asset folders: generated assets of the build first, then the source assets.
// The folders and aliases belong to the run context; a context made by ScopedContext starts
// with those of the context in force.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Resources {
  public:
    // Asset roots, searched in order. Defaults: $RAMPARTS_ASSETS when set; else, for an
    // installed binary, <prefix>/share/idle-ramparts found from the binary's own path; else
    // the build's generated folder, then the source assets. Never the current folder.
    static const std::vector<std::string>& Roots();
    static void SetRoots(std::vector<std::string> roots);
    // Resource paths starting with `prefix` are looked up with it replaced by `replacement`
    // (the game's picture folders live under art/).
    static void AddAlias(const std::string& prefix, const std::string& replacement);
    // The file for `path` + one of `extensions` (".json", ".svg", ...), if it exists.
    static std::optional<std::string> Locate(const std::string& path,
                                             const std::vector<std::string>& extensions);
    // Reads a whole file as bytes; nullopt when missing.
    static std::optional<std::string> ReadFile(const std::string& file);
    // The text of a resource (first matching extension); nullopt when missing.
    static std::optional<std::string> LoadText(const std::string& path,
                                               const std::vector<std::string>& extensions = {
                                                   ".txt", ".csv", ""});
};

}  // namespace eng
