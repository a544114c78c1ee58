#pragma once
// Every check of the shipped data: settings (with the store's pass phrase), language
// texts, tables, templates, art and audio. `--check-data` runs them all and prints each
// result; the game runs the rules' part (settings, texts, tables) before it starts and
// refuses to start when one fails, so both judge the data its rules stand on the same way.
// Compiling every template, rasterising every picture and rendering every sound take
// about half a second, so start-up leaves them to --check-data and CI; in play their
// loaders fail naming the file. Runs in a context of its own.
#include <iosfwd>

namespace app {

// Writes a line per check ("ok    <what> <summary>" or "FAIL  <what> <fault>"); returns the
// number of failed checks.
enum class DataCheckDepth { Rules, Everything };
int RunDataChecks(std::ostream& out, DataCheckDepth depth = DataCheckDepth::Everything);
// --check-data: every check on standard output and a last line with the verdict; the exit
// code (0 all good, 1 a problem).
int CheckData();

}  // namespace app
