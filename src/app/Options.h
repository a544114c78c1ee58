#pragma once
// The command line of the game binary.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace app {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string dataDir;  // empty = the default folder
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> dt;
    std::optional<double> startTime;
    uint64_t seed = 1;
    std::string systemLanguage;  // empty = from the locale
    std::string ads = "simulated";
    bool adsGiven = false;
    int windowWidth = 450, windowHeight = 800;
    bool windowGiven = false;  // --window was on the command line
    std::string script, screenshot, report, preset;
    bool checkData = false;
    std::string autoplay;                // empty = no simulated player
    std::string timeline;                // CSV of the run's progress, one row a simulated minute
    std::optional<double> duration;      // simulated seconds (time away included), then quit
    std::string exportSave, importSave;  // run that save command instead of the game
    bool help = false, version = false;
};

// Throws UsageError for an unknown option or a bad value.
Options ParseOptions(int argc, char** argv);
std::string UsageText();
// $XDG_DATA_HOME/idle-ramparts, else ~/.local/share/idle-ramparts.
std::string DefaultDataDir();
// Where drawn art is kept between starts: $XDG_CACHE_HOME/idle-ramparts/art, else
// ~/.cache/idle-ramparts/art, else inside the data folder.
std::string ArtCacheDir(const std::string& dataDir);

}  // namespace app
