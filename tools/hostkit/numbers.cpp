/*
 * Reads a base-10 integer via strtoll, refusing empty or over-20-character text, trailing junk,
 * overflow, or values outside [lo, hi].
 */
#include "numbers.h"

#include <cerrno>
#include <cstdlib>

namespace hostkit {

bool parseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    if (s.empty() || s.size() > 20) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end || errno || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace hostkit
