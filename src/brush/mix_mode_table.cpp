// The mix-mode table. A row names its mode and binds the mode's formula to both dab loops:
// the layer-rule modes take the literal rules and the specialised rule types; a mix-colour
// mode is High<its pick>, shared by both loops.
#include "brush/mix_mode_table.h"

#include <algorithm>
#include <array>

#include "brush/dab_fast_rows.h"

namespace orv {

namespace {

using namespace dab;

constexpr MixModeRow layerRules(int32_t id, const char* name, bool overRule) {
    return {id, name, MixKind::LayerRules, overRule, &mixLayerRulesLiteral, &pickLayerRuleRows};
}

template <class Pick>
constexpr MixModeRow mixColour(int32_t id, const char* name, VectorMix vector = VectorMix::none) {
    return {id, name, MixKind::MixColour, false, &High<Pick>::mix, &pickMixRow<High<Pick>>, vector};
}

// A per-channel mode with an eight-pixel form: its formula is mix::channel<M>.
template <VectorMix M>
constexpr MixModeRow vectorChannel(int32_t id, const char* name) {
    return mixColour<PerChannel<mix::channel<M, uint32_t>>>(id, name, M);
}

constexpr std::array kRows = {
    layerRules(32, "Normal", true),
    layerRules(33, "Multiply", false),
    vectorChannel<VectorMix::screen>(34, "Screen"),
    vectorChannel<VectorMix::darken>(35, "Darken"),
    vectorChannel<VectorMix::lighten>(36, "Lighten"),
    vectorChannel<VectorMix::difference>(37, "Difference"),
    vectorChannel<VectorMix::negation>(38, "Negation"),
    vectorChannel<VectorMix::exclusion>(39, "Exclusion"),
    vectorChannel<VectorMix::overlay>(40, "Overlay"),
    vectorChannel<VectorMix::hardLight>(41, "Hard Light"),
    mixColour<PerChannel<mix::softLight>>(42, "Soft Light"),
    mixColour<PerChannel<mix::dodge>>(43, "Dodge"),
    mixColour<PerChannel<mix::burn>>(44, "Burn"),
    mixColour<PerChannel<mix::reflect>>(45, "Reflect"),
    mixColour<PerChannel<mix::glow>>(46, "Glow"),
    vectorChannel<VectorMix::add>(47, "Add"),
    vectorChannel<VectorMix::subtract>(48, "Subtract"),
    mixColour<BankSplit2>(249, "BankSplit2"),
    mixColour<BankSplit3>(250, "BankSplit3"),
    mixColour<BankSplit4>(251, "BankSplit4"),
    mixColour<BankGradient>(252, "BankGradient"),
    mixColour<BankDarkOnly>(253, "BankDarkOnly"),
    mixColour<BankLightOnly>(254, "BankLightOnly"),
    mixColour<BankExtremes>(255, "BankExtremes"),
    mixColour<PaintAboveDark>(256, "PaintAboveDark"),
    mixColour<PaintBelowLight>(257, "PaintBelowLight"),
    mixColour<PaintMidtones>(258, "PaintMidtones"),
    mixColour<Bank0IfDark>(259, "Bank0IfDark"),
    mixColour<Bank0IfLight>(260, "Bank0IfLight"),
    mixColour<Quantize<mix::quantize4>>(261, "Quantize4"),
    mixColour<Quantize<mix::quantize3>>(262, "Quantize3"),
    mixColour<Posterize>(295, "Posterize"),
    mixColour<GreyHeight>(340, "GreyHeight"),
};

static_assert(std::is_sorted(kRows.begin(), kRows.end(), [](const MixModeRow& a, const MixModeRow& b) { return a.id < b.id; }),
              "rows are listed by ascending id");

constexpr const MixModeRow& kNormal = kRows[0];
constexpr const MixModeRow& kMultiply = kRows[1];

// Row position by id, so a dab finds its row with one load; kUnlisted for unlisted ids.
constexpr int32_t kHighestId = kRows.back().id;
constexpr uint8_t kUnlisted = 0xFF;
static_assert(kRows.size() < kUnlisted);
constexpr auto kRowOfId = [] {
    std::array<uint8_t, kHighestId + 1> at{};
    at.fill(kUnlisted);
    for (size_t i = 0; i < kRows.size(); ++i) at[static_cast<size_t>(kRows[i].id)] = static_cast<uint8_t>(i);
    return at;
}();

}  // namespace

std::span<const MixModeRow> mixModeTable() noexcept { return kRows; }

const MixModeRow* findMixMode(int32_t id) noexcept {
    if (id < 0 || id > kHighestId || kRowOfId[static_cast<size_t>(id)] == kUnlisted) return nullptr;
    return &kRows[kRowOfId[static_cast<size_t>(id)]];
}

const MixModeRow& mixModeFor(int32_t id) noexcept {
    if (const MixModeRow* r = findMixMode(id)) return *r;
    return id < kNormal.id ? kMultiply : kNormal;
}

}  // namespace orv
