#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over the project's own sources (src/, tools/),
# one process per core, from the compile commands of a configured build folder. Any finding
# fails. Usage: scripts/tidy.sh [build folder]; JOBS sets the processes (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json (configure first: make configure)" >&2
  exit 1
fi
# The compile commands are the GCC build's: its -Werror and GCC-only warnings are not clang's.
run-clang-tidy -p "$build" -j "$jobs" -quiet \
  -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error \
  "$(pwd)/(src|tools)/.*\.cpp$"
