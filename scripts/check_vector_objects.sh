#!/usr/bin/env bash
# Vector files (*_avx2.cpp, *_sse41.cpp) are compiled for an instruction set the processor
# may lack. Any inline or template code they define is a weak symbol the linker may pick
# for every caller, scalar paths included, which would then fault on such a processor. So
# their objects may define strong symbols of their own only, plus instantiations over the
# vector types themselves, which no scalar code can call. Nor may they run anything at load
# time (a namespace-level vector constant may be computed by a static initialiser, with the
# instruction set, before any path check).
set -euo pipefail
build=${1:?usage: check_vector_objects.sh BUILD_DIR}
status=0
found=0
while IFS= read -r -d '' obj; do
    found=1
    weak=$(nm -C --defined-only "$obj" | awk '$2 ~ /^[WVui]$/' | grep -v -e 'DW.ref.__gxx_personality_v0' -e '__vector' || true)
    if [[ -n $weak ]]; then
        echo "$obj defines shared code compiled for its instruction set:"
        echo "$weak" | sed 's/^/  /'
        status=1
    fi
    # The compiler's static initialisers; a sanitizer's own module constructors are named
    # otherwise and register only its bookkeeping.
    if [[ $(nm "$obj") == *_GLOBAL__sub_I_* ]]; then
        echo "$obj runs code at load time (a static initialiser); make such a constant a function"
        status=1
    fi
done < <(find "$build" -name '*_avx2.cpp.o' -print0 -o -name '*_sse41.cpp.o' -print0)
[[ $found == 1 ]] || { echo "no vector objects under $build"; exit 1; }
exit $status
