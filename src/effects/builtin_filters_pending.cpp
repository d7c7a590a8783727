// A stand-in for the built-in filters until their own file arrives: it does the filters'
// common copy step and nothing else. It is a weak definition so the real one replaces it;
// delete this file when src/effects/builtin_filters.cpp lands.
#include <cstring>

#include "core/page.h"
#include "effects/builtin_filters.h"

namespace orv {

__attribute__((weak)) int32_t runBuiltinFilter(Page& page, const char* name, const BuiltinFilterArgs& args) {
    WorkBuffers& w = page.work;
    if (!w.src32 || !w.dst32) return 0;
    if ((args.readFromDest & 0xFF) == 0) {
        const size_t n = w.src32.size() < w.dst32.size() ? w.src32.size() : w.dst32.size();
        std::memcpy(w.dst32.data(), w.src32.data(), n);
    }
    return 1;
}

}  // namespace orv
