#!/usr/bin/env bash
# Checks that every #include between folders of src/ runs down the floors, never up or
# sideways into a folder of the same floor. Prints each offending include and fails.
#
#   floor 0  core                          buffers, page data, views, error texts, bands
#   floor 1  platform imaging colour       OS services, our imaging layer, colour models
#   floor 2  composite undo tablet         stand on the page
#   floor 3  brush mask media              paint, select, files
#   floor 4  effects script desktop        whole-page operations
#            geometry                      page geometry, drawing, adjustments
#   floor 5  api                           the exports; the engine record
set -euo pipefail
cd "$(dirname "$0")/../src"
declare -A floor=(
  [core]=0
  [platform]=1 [imaging]=1 [colour]=1
  [composite]=2 [undo]=2 [tablet]=2
  [brush]=3 [mask]=3 [media]=3
  [effects]=4 [script]=4 [desktop]=4 [geometry]=4
  [api]=5
)
bad=0
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
  from=${file%%/*}
  to=${inc%%/*}
  [[ "$inc" == */* ]] || continue
  [[ -n "${floor[$to]+x}" ]] || continue
  if [[ -z "${floor[$from]+x}" ]]; then
    echo "unknown folder: $from ($file)"; bad=1; continue
  fi
  if [[ "$from" != "$to" && ${floor[$to]} -ge ${floor[$from]} ]]; then
    echo "up or sideways: $file includes $inc (floor ${floor[$from]} -> ${floor[$to]})"
    bad=1
  fi
done < <(grep -rHE '^\s*#\s*include "' --include='*.h' --include='*.cpp' --include='*.c' .  | sed 's#^\./##')
# The engine record is assembled in api/ and reaches nothing below it.
while IFS= read -r f; do
  echo "engine record used below the api floor: $f"; bad=1
done < <(grep -rlw 'EngineState\|engine' --include='*.h' --include='*.cpp' . | grep -v '^\./api/' | xargs -r grep -lE '\bEngineState\b|\bengine\(\)' | sed 's#^\./##')
# Every export runs its body in the guard (an empty body is allowed): the line after an
# export's opening brace starts with the guard.
while IFS= read -r f; do
  awk -v f="$f" '
    /ORV_API/ { inexp = 1 }
    inexp && /\{ *\}$/ { inexp = 0; next }
    inexp && /\{.*\}$/ { if ($0 !~ /guarded\(/) { print "export outside the guard: " f ": " $0; bad = 1 } inexp = 0; next }
    inexp && /\{$/ { want = 1; inexp = 0; name = $0; next }
    want { if ($0 !~ /^ *(return )?guarded\(/) { print "export outside the guard: " f ": " name; bad = 1 } want = 0 }
    END { exit bad }' "$f" || bad=1
done < <(ls api/*_exports.cpp)
exit $bad
