#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace app {
namespace {
// Plain decimal numbers only: no hexadecimal ("0x10"), no infinity or NaN.
bool ToDouble(const std::string& s, double& out) {
    // from_chars stops at the first character it can't use, so ptr must reach the end: "1.5s" is
    // refused. An exponent such as "1e3" is accepted and gives 1000.
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
    return ec == std::errc() && ptr == end && !s.empty() && std::isfinite(out);
}

// Long lines are cut in messages, so an error stays readable.
std::string Quote(const std::string& text) {
    constexpr size_t kMax = 80;
    return "'" + (text.size() <= kMax ? text : text.substr(0, kMax) + "...") + "'";
}
}  // namespace

std::vector<ScriptAction> ParseScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptAction> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        // getline removes only the '\n', so a CRLF file leaves a '\r' that would show up in quoted
        // lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::vector<std::string> w;
        // Words split on whitespace and there is no quoting, so a path with a space counts as two
        // arguments.
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": " + why + " in " +
                              Quote(line));
        };
        ScriptAction a;
        a.line = lineNo;
        if (!ToDouble(w[0], a.at) || a.at < 0) fail("expected a time in seconds first");
        if (w.size() < 2) fail("missing verb");
        const std::string& v = w[1];
        // w also holds the time and the verb, hence n + 2: a drag with 2 arguments needs 4 words.
        // Checking this first keeps the w[2] and w[3] reads in range.
        auto args = [&](size_t n) {
            if (w.size() != n + 2) fail("'" + v + "' takes " + std::to_string(n) + " argument(s)");
        };
        if (v == "click") {
            args(1);
            a.verb = ScriptAction::Verb::Click;
            a.a = w[2];
        } else if (v == "drag") {
            args(2);
            a.verb = ScriptAction::Verb::Drag;
            a.a = w[2];
            a.b = w[3];
        } else if (v == "tap") {
            args(2);
            a.verb = ScriptAction::Verb::Tap;
            if (!ToDouble(w[2], a.x) || !ToDouble(w[3], a.y)) fail("tap takes two numbers");
        } else if (v == "key") {
            args(1);
            a.verb = ScriptAction::Verb::Key;
            a.a = w[2];
        } else if (v == "back") {
            args(0);
            a.verb = ScriptAction::Verb::Back;
        } else if (v == "pause") {
            args(0);
            a.verb = ScriptAction::Verb::Pause;
        } else if (v == "resume") {
            args(0);
            a.verb = ScriptAction::Verb::Resume;
        } else if (v == "advance-clock") {
            args(1);
            a.verb = ScriptAction::Verb::AdvanceClock;
            if (!ToDouble(w[2], a.seconds)) fail("advance-clock takes a number of seconds");
        } else if (v == "screenshot") {
            args(1);
            a.verb = ScriptAction::Verb::Screenshot;
            a.a = w[2];
        } else if (v == "quit") {
            args(0);
            a.verb = ScriptAction::Verb::Quit;
        } else {
            fail("unknown verb " + Quote(v));
        }
        out.push_back(std::move(a));
    }
    // Lines may be written out of order. Actions at the same time keep their order in the text, so
    // a click and a quit both at 5 run as written; each keeps its own line number for messages.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return out;
}

}  // namespace app
