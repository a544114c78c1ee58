/*
 * Turns short resource names into files on disk and reads them whole. A name is first checked,
 * then rewritten by at most one alias, then tried against each root and extension until a regular
 * file turns up. Roots and aliases are held in the current context's state, so a change made
 * through SetRoots or AddAlias affects later lookups there. Failed lookups come back as nullopt
 * rather than as exceptions.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Context.h"

namespace eng {
namespace {
// <prefix>/share/idle-ramparts beside the running binary's <prefix>/bin or <prefix>/games;
// empty when the binary is not installed (a build folder).
std::string InstalledRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // Two parent steps drop the file name and its folder: /usr/games/x gives /usr, then
    // /usr/share/idle-ramparts.
    const std::filesystem::path root = exe.parent_path().parent_path() / "share" / "idle-ramparts";
    return std::filesystem::is_directory(root, ec) ? root.string() : std::string();
}

// Where the assets are, decided once from the environment and the binary's own path.
const std::vector<std::string>& DefaultRoots() {
    static const std::vector<std::string> roots = [] {
        std::vector<std::string> r;
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("RAMPARTS_ASSETS"); env && *env) {
            r.push_back(std::string(env) + "/generated");
            r.push_back(env);
        } else if (std::string installed = InstalledRoot(); !installed.empty()) {
            r.push_back(installed);
        } else {
            r.push_back(RAMPARTS_BUILD_ASSETS);
            r.push_back(RAMPARTS_SOURCE_ASSETS);
        }
        return r;
    }();
    return roots;
}

// Configuration of a context, so a context made from it looks in the same places.
struct ResourceState {
    static constexpr bool kInherited = true;
    // A copy of the defaults, so SetRoots in one context leaves the shared static list as it was.
    std::vector<std::string> roots = DefaultRoots();
    std::vector<std::pair<std::string, std::string>> aliases;
};
ResourceState& State() {
    return Context::Current().Get<ResourceState>();
}
std::vector<std::string>& RootList() {
    return State().roots;
}
std::vector<std::pair<std::string, std::string>>& Aliases() {
    return State().aliases;
}
}  // namespace

void Resources::AddAlias(const std::string& prefix, const std::string& replacement) {
    for (auto& a : Aliases())
        if (a.first == prefix) {
            // Replacing in place keeps the alias's position, which matters because Locate takes
            // the first match.
            a.second = replacement;
            return;
        }
    Aliases().emplace_back(prefix, replacement);
}

const std::vector<std::string>& Resources::Roots() {
    return RootList();
}
void Resources::SetRoots(std::vector<std::string> roots) {
    RootList() = std::move(roots);
}

std::optional<std::string> Resources::Locate(const std::string& requested,
                                             const std::vector<std::string>& extensions) {
    // Resource paths never climb out of the asset folders, nor start outside them.
    if (requested.find("..") != std::string::npos) return std::nullopt;
    // Joining a root with an absolute path would discard the root.
    if (!requested.empty() && (requested[0] == '/' || requested[0] == '\\')) return std::nullopt;
    std::string path = requested;
    // The earliest added match wins, not the longest, and the result isn't matched again. With
    // "UI/" mapped to "art/UI/", "UI/Shop" becomes "art/UI/Shop".
    for (const auto& [prefix, replacement] : Aliases())
        if (path.rfind(prefix, 0) == 0) {
            path = replacement + path.substr(prefix.size());
            break;
        }
    // Roots are the outer loop, so an earlier root wins even with a later extension.
    for (const auto& root : RootList())
        for (const auto& ext : extensions) {
            // The extension is appended as text, so "" tries the name unchanged.
            std::filesystem::path p = std::filesystem::path(root) / (path + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(const std::string& path,
                                               const std::vector<std::string>& extensions) {
    auto f = Locate(path, extensions);
    if (!f) return std::nullopt;
    return ReadFile(*f);
}

}  // namespace eng
