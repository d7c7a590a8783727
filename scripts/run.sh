#!/usr/bin/env bash
# Builds the engine and runs orvpaint, the command-line host that drives the engine through
# its exported interface; `run.sh studio [FILE]` builds and opens orvstudio, the painting
# window, instead (build/tools/orvstudio/orvstudio). With no arguments it paints the built-in demo into demo.png in the
# current folder; any arguments are passed to orvpaint (e.g. play my.srp -o out.png), and
# paths are taken from the folder you run this in. The program itself is
# build/tools/orvpaint/orvpaint (or `orvpaint` after `cmake --install build`).
#
# Each step prints one line on standard error; the build shows its own progress on a
# terminal, and a failing step prints its full output (the compiler's errors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

step() { printf 'run.sh: %s\n' "$1" >&2; }
quiet() {  # runs a command, showing its output only when it fails
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    step "failed: $*"
    exit 1
  fi
}

step "checking the Debian packages (scripts/setup.sh)"
quiet bash "$root/scripts/setup.sh"
step "configuring the build in $root/build"
quiet cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
target=orvpaint
if [ "${1:-}" = studio ]; then target=orvstudio; shift; fi
step "building $target"
if [ -t 2 ]; then
  cmake --build "$root/build" --target "$target" >&2 || { step "the build failed (errors above)"; exit 1; }
else
  quiet cmake --build "$root/build" --target "$target"
fi
if [ "$target" = orvstudio ]; then
  step "running: orvstudio $*"
  exec "$root/build/tools/orvstudio/orvstudio" "$@"
fi
if [ $# -eq 0 ]; then set -- demo -o demo.png; fi
step "running: orvpaint $*"
exec "$root/build/tools/orvpaint/orvpaint" "$@"
