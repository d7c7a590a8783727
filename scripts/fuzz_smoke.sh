#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang build directory and runs each for a few
# seconds on its committed corpus (copied, so the run adds nothing to the tree). A crash,
# a leak or a broken invariant fails the step.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_FUZZ=ON \
  -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --parallel 2 --target stream_decoder_fuzz metafile_fuzz paint_script_fuzz
# The metafile renderers reach fontconfig, whose process-long cache the leak check ignores.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for t in stream_decoder metafile paint_script; do
  work=$(mktemp -d)
  cp fuzz/corpus/$t/* "$work"/
  echo "fuzz: $t for ${seconds}s"
  status=0
  ./build-fuzz/fuzz/${t}_fuzz -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work" >"$work/log" 2>&1 || status=$?
  tail -n 6 "$work/log"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/log" >&2
    echo "fuzz: $t failed; the input is in $work" >&2
    exit "$status"
  fi
  rm -rf "$work"
done
