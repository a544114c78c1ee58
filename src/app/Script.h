#pragma once
// Timed input for headless runs: one action per line, "<seconds> <verb> [args]".
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ScriptAction {
    enum class Verb { Click, Drag, Tap, Key, Back, Pause, Resume, AdvanceClock, Screenshot, Quit };
    double at = 0;  // simulated game seconds since start
    Verb verb = Verb::Quit;
    std::string a, b;  // object paths, the file of a screenshot, or a key's name
    double x = 0, y = 0, seconds = 0;
    int line = 0;
    int moves = 8;  // pointer moves of a drag between its press and its release, one a frame
};

// Parses a script; blank lines and lines starting with '#' are skipped. Throws ScriptError
// naming the line for anything it cannot read. Actions are kept in time order (stable).
std::vector<ScriptAction> ParseScript(const std::string& text, const std::string& fileName);

}  // namespace app
