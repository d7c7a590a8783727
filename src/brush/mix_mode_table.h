// The dab painter's mix modes: one row per mode with its id, its exact name, how it mixes
// and the functions both dab loops take from it. The painter resolves a dab's row once,
// before its first pixel; nothing else chooses by a mode id.
#pragma once
#include <cstdint>
#include <span>

namespace orv {

namespace dab {
struct Dab;
struct Mixed;
}  // namespace dab

// How a mode mixes a pixel.
enum class MixKind : uint8_t {
    // Coverage over the backdrop by the layer rules: pickup with "Normal" mixes the working
    // colour in by coverage, erase lowers alpha, "Normal" paints by the over rule, every
    // other such mode by the multiply rule. The mix amount takes no part.
    LayerRules,
    // A mix colour from the backdrop, the working colour and its luminance, lerped by the
    // mix amount where the mode says so, then mixed in by coverage.
    MixColour,
};

// The per-channel mix colours that also have an eight-pixel form (dab_vector.h); none for
// every other mode.
enum class VectorMix : uint8_t { none, screen, darken, lighten, difference, negation, exclusion, overlay, hardLight, add, subtract };

// One pixel: from coverage v, working colour w and the target pixel px into m.
using PixelMixFn = void (*)(const dab::Dab& d, uint32_t v, uint32_t w[4], const uint16_t* px, dab::Mixed& m);
// The specialised loop's mixing of one row of covered pixels.
using MixRowFn = void (*)(dab::Dab& d, uint16_t* row, const uint32_t* v, const int32_t* idx);
// Picks the row mixer for a dab's working-colour branch, erase flag and write protections.
using MixRowChoice = MixRowFn (*)(const dab::Dab& d);

struct MixModeRow {
    int32_t id;
    const char* name;  // exact, as the host names the mode
    MixKind kind;
    bool overRule;     // LayerRules: "Normal" (pickup by coverage, the over rule); else multiply
    PixelMixFn literal;  // the reference loop's per-pixel mix, every choice taken per pixel
    MixRowChoice fast;   // the specialised loop's row mixer for the dab
    VectorMix vector = VectorMix::none;  // the mix colour's eight-pixel form, where it has one
};

// Every listed mode, ids ascending.
std::span<const MixModeRow> mixModeTable() noexcept;
// The row of a listed id, else null.
const MixModeRow* findMixMode(int32_t id) noexcept;
// The row a dab paints by: the listed row; ids below 32 paint as "Multiply" and unlisted
// ids above 33 as "Normal".
const MixModeRow& mixModeFor(int32_t id) noexcept;

}  // namespace orv
