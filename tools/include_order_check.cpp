// Checks that the includes under <root>/game and <root>/engine run one way.
//
//   ramparts_include_check <src-root>
//
// Inside the game, a folder may include its own folder and the folders to its left in
// kOrder, never one to its right; the battle includes no interface and no engine store; the
// engine includes nothing of the game or the application. Files directly under game/ (the
// wiring that assembles the game) may include everything. Each break is printed as
// "file:line: message"; the exit status is 1 when there is one, 0 otherwise.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 8> kOrder = {"core",     "tables", "state", "audio",
                                               "platform", "battle", "ui",    "progression"};

int Rank(const std::string& folder) {
    auto it = std::find(kOrder.begin(), kOrder.end(), folder);
    return it == kOrder.end() ? -1 : int(it - kOrder.begin());
}

// The first path component below `prefix` of `path` ("game/ui/X.h", "game/" -> "ui"); empty
// when the path is not below it or names a file right under it.
std::string FolderBelow(const std::string& path, const std::string& prefix) {
    if (path.rfind(prefix, 0) != 0) return {};
    const std::string rest = path.substr(prefix.size());
    const size_t slash = rest.find('/');
    return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

struct Checker {
    fs::path root;
    int breaks = 0;

    void Report(const std::string& file, int line, const std::string& what) {
        std::cout << file << ":" << line << ": " << what << "\n";
        breaks++;
    }

    void CheckFile(const fs::path& file) {
        const std::string rel = fs::relative(file, root).generic_string();
        const bool engine = rel.rfind("engine/", 0) == 0;
        const std::string from = FolderBelow(rel, "game/");
        std::ifstream in(file);
        static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            line++;
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            const std::string target = m[1];
            if (engine) {
                if (target.rfind("game/", 0) == 0 || target.rfind("app/", 0) == 0)
                    Report(rel, line, "the engine includes " + target);
                continue;
            }
            if (from.empty()) continue;  // the wiring at the top of the game
            if (from == "battle" && target.rfind("engine/storage/", 0) == 0) {
                Report(rel, line, "the battle includes the engine store (" + target + ")");
                continue;
            }
            if (target.rfind("app/", 0) == 0) {
                Report(rel, line, "game/" + from + " includes the application (" + target + ")");
                continue;
            }
            if (target.rfind("game/", 0) != 0) continue;
            const std::string to = FolderBelow(target, "game/");
            if (to.empty()) {
                Report(rel, line, "game/" + from + " includes the game's wiring (" + target + ")");
                continue;
            }
            const int a = Rank(from), b = Rank(to);
            if (a < 0 || b < 0) {
                Report(rel, line, "folder outside the order: " + (a < 0 ? from : to));
                continue;
            }
            if (b > a)
                Report(rel, line, "game/" + from + " includes game/" + to + " (" + target + ")");
        }
    }

    void Run() {
        std::vector<fs::path> files;
        for (const char* top : {"game", "engine"}) {
            const fs::path dir = root / top;
            if (!fs::is_directory(dir)) continue;
            for (const auto& e : fs::recursive_directory_iterator(dir)) {
                const std::string ext = e.path().extension().string();
                if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                    files.push_back(e.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) CheckFile(f);
        std::cout << files.size() << " files checked, " << breaks
                  << " includes against the order\n";
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ramparts_include_check <src-root>\n";
        return 2;
    }
    Checker c{fs::path(argv[1])};
    if (!fs::is_directory(c.root / "game") && !fs::is_directory(c.root / "engine")) {
        std::cerr << argv[1] << ": no game or engine folder\n";
        return 2;
    }
    c.Run();
    return c.breaks ? 1 : 0;
}
