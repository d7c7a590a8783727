// The specialised loop's row mixers: one instantiation per mixing type, working-colour branch
// and write form, picked once per dab. Inside a row only arithmetic runs.
#pragma once
#include "brush/dab_internal.h"

namespace orv::dab {

template <class Mix, bool Pickup, bool Plain>
void mixRow(Dab& d, uint16_t* row, const uint32_t* v, const int32_t* idx) {
    const int32_t count = d.pxEnd - d.pxBegin;
    uint16_t* p = row + static_cast<size_t>(d.pxBegin) * 4;
    for (int32_t j = 0; j < count; ++j, p += 4) {
        uint32_t c = v[j];
        if (c == 0) continue;
        uint32_t w[4];
        workingColour<Pickup>(d, idx[j], c, w);
        const uint32_t ad = p[3];
        Mixed m;
        Mix::mix(d, c, w, p, m);
        if (Pickup && d.remix) remixInto(d, idx[j], w, m, ad);
        if (Plain) {
            p[0] = static_cast<uint16_t>(m.c[0]);
            p[1] = static_cast<uint16_t>(m.c[1]);
            p[2] = static_cast<uint16_t>(m.c[2]);
            p[3] = static_cast<uint16_t>(m.a);
        } else {
            writeProtected(d, p, m, ad);
        }
    }
}

// The row mixer of one mixing type for the dab's working-colour branch and write form.
template <class Mix>
MixRowFn pickMixRow(const Dab& d) {
    const bool plain = d.plainWrite();
    if (d.pickup) return plain ? mixRow<Mix, true, true> : mixRow<Mix, true, false>;
    return plain ? mixRow<Mix, false, true> : mixRow<Mix, false, false>;
}

// The layer rules as the first applicable one decides over a non-transparent pixel: pickup
// with "Normal", erase, the over rule of "Normal", the multiply rule.
inline MixRowFn pickLayerRuleRows(const Dab& d) {
    if (d.pickup && d.mix->overRule) return pickMixRow<PickupNormal>(d);
    if (d.erase) return pickMixRow<Erase>(d);
    return d.mix->overRule ? pickMixRow<Over>(d) : pickMixRow<Multiply>(d);
}

}  // namespace orv::dab
