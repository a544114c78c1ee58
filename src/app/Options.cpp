/*
 * Turns the command line into an Options value in one pass from left to right, and derives the
 * default folders from the environment. An option that takes a value pulls the next argument
 * through one shared lambda, and numbers then go through the range-checked helpers, whose
 * UsageError carries the option's name. A repeated option overwrites its earlier value. The one
 * rule between options checked here is that the two save commands exclude each other.
 */
#include "app/Options.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/AutoPlayer.h"

namespace app {
namespace {

// A frame of a minute is already a stopped game; anything longer is a typing slip.
constexpr double kMaxFrameTime = 60;
// Finer steps than this only make a run endless: a second would take 10,000 frames.
constexpr double kMinFrameTime = 1.0 / 10000;
// A window side: from a thumbnail to beyond any display.
constexpr long kMinWindowSide = 64, kMaxWindowSide = 8192;
// The last second of year 9999 UTC.
constexpr double kLastStartTime = 253402300799;

// std::stol stops at the first character that is not part of the number and reports how far it
// got, so "12x" gives used = 2 against a size of 3 and is refused.
long ParseLong(std::string_view opt, const std::string& v, long min) {
    try {
        size_t used = 0;
        long n = std::stol(v, &used);
        // This throw is caught just below, together with what std::stol throws for text without
        // digits or a number too big for long, so each of these failures ends in the same message.
        if (used != v.size() || n < min) throw UsageError("");
        return n;
    } catch (const std::exception&) {
        throw UsageError(std::string(opt) + ": expected a whole number of at least " +
                         std::to_string(min) + ", got '" + v + "'");
    }
}

// The lower bound is left to ParseLong, so a window side of 10 is told "at least 64", while 9000
// passes there and gets the message with both ends of the range.
long ParseLongIn(std::string_view opt, const std::string& v, long min, long max) {
    const long n = ParseLong(opt, v, min);
    if (n > max)
        throw UsageError(
            fmt::format("{}: expected a whole number from {} to {}, got '{}'", opt, min, max, v));
    return n;
}

// A plain decimal number in [min, max] (above min when exclusiveMin): no NaN, no infinity,
// no hexadecimal.
double ParseDouble(std::string_view opt, const std::string& v, double min, bool exclusiveMin,
                   double max) {
    double d = 0;
    const char* end = v.data() + v.size();
    // std::from_chars ignores the locale, so the decimal point is a dot on every system. It skips
    // no leading blanks and takes no plus sign; an exponent such as "1e-2" is accepted.
    auto [ptr, ec] = std::from_chars(v.data(), end, d, std::chars_format::general);
    // The end check refuses "0x10", which parses as 0 and stops at the x. The finite check is
    // needed because std::from_chars reads "inf" and "nan" as valid numbers.
    const bool ok = ec == std::errc() && ptr == end && !v.empty() && std::isfinite(d) && d >= min &&
                    !(exclusiveMin && d == min) && d <= max;
    if (!ok)
        throw UsageError(fmt::format("{}: expected a number {} {} and at most {}, got '{}'", opt,
                                     exclusiveMin ? "above" : "of at least", min, max, v));
    return d;
}

}  // namespace

std::string UsageText() {
    return R"(Usage: ramparts [options]

  --data-dir DIR          save, logs and analytics (default $XDG_DATA_HOME/idle-ramparts,
                          else ~/.local/share/idle-ramparts); drawn art is kept for the
                          next start in $XDG_CACHE_HOME/idle-ramparts, else ~/.cache/idle-ramparts
  --headless              no window and no sound device; software rendering; simulated clock
  --frames N              stop after N frames (a clean quit)
  --dt S                  fixed frame time in seconds, 0.0001 to 60 (default 1/60 headless,
                          measured in the window)
  --start-time EPOCH      the simulated wall clock's start, seconds since 1970 (headless)
  --seed N                the random seed (default 1)
  --system-language NAME  the device language for the first-run language choice
                          ("English", "ChineseSimplified", ...)
  --ads MODE              rewarded videos: simulated, none or instant
  --window WxH            window size, 64 to 8192 a side (default 450x800)
  --script FILE           timed input, one action per line
  --screenshot FILE.png   write the last frame
  --report FILE.json      at exit, a JSON summary of the game state
  --preset FILE.json      progress to write before the battle starts
  --autoplay STYLE        a simulated player: active, regular, idle or casual (headless)
  --timeline FILE.csv     one row of progress per simulated minute and per event
  --duration S            stop after S simulated seconds, time away included
  --check-data            validate every table, template, text and asset, then exit
  --export-save FILE      write the whole save of the data folder to FILE, then exit
  --import-save FILE      check FILE, keep the current save aside and a backup, then
                          replace the save of the data folder with it and exit
  --help                  this text
  --version               the version
)";
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference and moves it on, so the loop does not see the value again as an
        // option. The next argument is taken as it stands, even if it begins with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(a + ": missing value");
            return argv[++i];
        };
        if (a == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir.empty()) throw UsageError("--data-dir: empty path");
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            o.frames = ParseLong(a, value(), 0);
        } else if (a == "--dt") {
            o.dt = ParseDouble(a, value(), kMinFrameTime, false, kMaxFrameTime);
        } else if (a == "--start-time") {
            o.startTime = ParseDouble(a, value(), 0, false, kLastStartTime);
        } else if (a == "--seed") {
            // Parsed as a signed long with a minimum of 0, so the cast cannot wrap a negative
            // number into a huge seed; the largest seed is that of long.
            o.seed = uint64_t(ParseLong(a, value(), 0));
        } else if (a == "--system-language") {
            o.systemLanguage = value();
        } else if (a == "--ads") {
            o.ads = value();
            // Tells an explicit "--ads simulated" from the default, which has the same text.
            o.adsGiven = true;
            if (o.ads != "simulated" && o.ads != "none" && o.ads != "instant")
                throw UsageError("--ads: expected simulated, none or instant, got '" + o.ads + "'");
        } else if (a == "--window") {
            std::string v = value();
            // Splits at the first x: "450x800" gives "450" and "800". In "450x800x2" the second
            // part is "800x2", which ParseLong refuses for its trailing text.
            size_t x = v.find('x');
            if (x == std::string::npos) throw UsageError("--window: expected WxH, got '" + v + "'");
            o.windowWidth = int(ParseLongIn(a, v.substr(0, x), kMinWindowSide, kMaxWindowSide));
            o.windowHeight = int(ParseLongIn(a, v.substr(x + 1), kMinWindowSide, kMaxWindowSide));
            o.windowGiven = true;
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--report") {
            o.report = value();
        } else if (a == "--preset") {
            o.preset = value();
        } else if (a == "--export-save" || a == "--import-save") {
            // Both commands share this branch through a reference to the field they fill. An empty
            // string in that field means the command was not given, so an empty path must be
            // refused before the test for both, which then works in either order of the options.
            std::string& target = a == "--export-save" ? o.exportSave : o.importSave;
            target = value();
            if (target.empty()) throw UsageError(a + ": empty path");
            if (!o.exportSave.empty() && !o.importSave.empty())
                throw UsageError("--export-save and --import-save cannot be combined");
        } else if (a == "--autoplay") {
            o.autoplay = value();
            // The style is only checked here and stays a string in the options, so a misspelt one
            // stops the start with the list of names.
            if (!AutoPlayer::ParseStyle(o.autoplay))
                throw UsageError("--autoplay: expected " + AutoPlayer::StyleNames() + ", got '" +
                                 o.autoplay + "'");
        } else if (a == "--timeline") {
            o.timeline = value();
            if (o.timeline.empty()) throw UsageError("--timeline: empty path");
        } else if (a == "--duration") {
            // Zero is excluded here, unlike for --frames, where 0 is accepted; the upper end of
            // 1e9 seconds is nearly 32 years.
            o.duration = ParseDouble(a, value(), 0, true, 1e9);
        } else if (a == "--check-data") {
            o.checkData = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag: parsing goes on, so an unknown option after --help still throws.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            throw UsageError("unknown option '" + a + "'");
        }
    }
    return o;
}

std::string ArtCacheDir(const std::string& dataDir) {
    // A variable that is set but empty counts as unset, here and for HOME; otherwise the path
    // would start at the root of the file system.
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
        return std::string(x) + "/idle-ramparts/art";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/idle-ramparts/art";
    return dataDir + "/cache/art";
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::string(x) + "/idle-ramparts";
    const char* home = std::getenv("HOME");
    // Without a usable HOME the folder ends up below the current directory, so the result is never
    // empty.
    return std::string(home && *home ? home : ".") + "/.local/share/idle-ramparts";
}

}  // namespace app
