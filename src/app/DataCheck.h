#pragma once
// Every check of the shipped data: settings (with the store's pass phrase), language
// texts, tables, templates, art and audio. `--check-data` prints each result; the game
// runs the same checks before it starts and refuses to start when one fails, so what one
// accepts the other does too. Runs in a context of its own.
#include <iosfwd>

namespace app {

// Writes a line per check ("ok    <what> <summary>" or "FAIL  <what> <fault>"); returns the
// number of failed checks.
int RunDataChecks(std::ostream& out);

}  // namespace app
