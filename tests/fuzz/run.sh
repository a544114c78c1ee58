#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each (default 20): first the kept
# crashing inputs (tests/fuzz/regressions/<target>/), then fuzzing from seeds made of the
# shipped files. A new crash stops the run; its input is left in <build>/fuzz/crashes/,
# to be added to tests/fuzz/regressions/<target>/ once fixed.
#   tests/fuzz/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build-fuzz}" && pwd)"
seconds="${2:-20}"
work="$build/fuzz"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# The shipped files each reader takes, as seed corpora.
seeds() {
  case "$1" in
    table) find "$root/assets/tables" -name '*.csv' ;;
    template) find "$root/assets/templates" -name '*.json' ;;
    settings) echo "$root/assets/settings.ini"; find "$root/assets/lang" -name '*.txt' ;;
    synth) find "$root/assets/audio" -name '*.txt' ;;
  esac
  if [ -d "$root/tests/fuzz/seeds/$1" ]; then find "$root/tests/fuzz/seeds/$1" -type f; fi
}

rm -rf "$work/crashes"
mkdir -p "$work/crashes"
for fuzzer in "$build"/bin/fuzz_*; do
  name="$(basename "$fuzzer")"; name="${name#fuzz_}"
  seed="$work/seed-$name"; corpus="$work/corpus-$name"
  rm -rf "$seed"; mkdir -p "$seed" "$corpus"
  n=0
  while IFS= read -r f; do n=$((n + 1)); cp "$f" "$seed/$n-$(basename "$f")"; done < <(seeds "$name")
  kept="$root/tests/fuzz/regressions/$name"
  if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
    echo "== $name: kept crashing inputs"
    "$fuzzer" -runs=1 "$kept"/*
  fi
  echo "== $name: $seconds s from $n seeds"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/crashes/$name-" "$corpus" "$seed" \
    >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "fuzz_$name failed; its input: $(ls "$work/crashes/$name-"* 2>/dev/null)" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$work/$name.log" || true
done
