#!/usr/bin/env bash
# Builds the engine and its tests (not the benchmarks) and runs every test. Quiet when all
# is well: a line per step and ctest's closing summary; a failing build prints the
# compiler's errors and failing tests print their output in full.
# With --sanitize, builds into build-asan with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the tests there.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT

step() { printf 'test.sh: %s\n' "$1"; }
quiet() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    step "failed: $*"
    exit 1
  fi
}

dir=build; extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan; extra=(-DORV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
fi
step "checking the Debian packages"
quiet bash scripts/setup.sh
step "configuring $dir"
quiet cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_BENCH=OFF "${extra[@]}"
step "building $dir"
quiet cmake --build "$dir" --parallel
step "running the tests"
if ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" >"$log" 2>&1; then
  grep -E 'tests passed|Total Test time' "$log"
else
  # Everything but the passing tests' lines: the failures' output and the summary.
  grep -vE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log" || true
  exit 1
fi
