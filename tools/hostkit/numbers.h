// Numbers read from text the way every host reads them: whole, within bounds, or refused.
#pragma once
#include <cstdint>
#include <string>

namespace hostkit {

// Parses a whole decimal integer within [lo, hi].
bool parseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out);

}  // namespace hostkit
