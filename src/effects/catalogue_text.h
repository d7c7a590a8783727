// The catalogue as one JSON text for hosts: every effect in catalogue order with its family
// and its named settings. The schema is written out beside ORV_IPLEffectCatalogue in
// include/orvcore.h; data/effects.json is a copy of this text.
#pragma once
#include <string>

namespace orv {

// Built from the catalogue rows; the same bytes on every call.
const std::string& catalogueText();

}  // namespace orv
