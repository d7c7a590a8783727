/*
 * Configures a tool in one pass: setTool stores the parameters, then fills the shared grit maps
 * and the brush shape from them. The grit maps come from the random byte arrays (buildRandomGrit)
 * and, when a paper path is given, are then overwritten by windows of a grey image
 * (applyPaperGrain through applyGrainWindows). Both builders draw from the engine sequence, so
 * setTool seeds it first and the same seed and parameters give the same patterns. Each builder
 * fills every map with 255 before writing, so pixels left unset read as 255.
 */
#include "brush/tool.h"

#include <algorithm>
#include <cstring>

#include "brush/settings.h"
#include "brush/shape.h"
#include "core/error_texts.h"
#include "core/last_error.h"
#include "imaging/grey.h"
#include "imaging/image_script.h"

namespace orv {

namespace {

// Side of the square tile that a script-made paper grain is repeated over.
constexpr int32_t kGrainTileSide = 600;

// True only for a non-null string of at least two characters.
bool longerThanOne(const char* p) { return p && p[0] && p[1]; }

// The brush size the grit is built for: never beyond the page's brush buffers.
int32_t gritBrushSize(const PageGeometry& page, const BrushState& brush) {
    return std::clamp(brush.settings.brushSize, 0, std::max(0, page.maxBrushSize));
}

// Both builders need a page and every grit map allocated.
bool gritMapsPresent(const PageGeometry& page, const BrushState& brush) {
    return page.maxBrushSize > 0 && std::all_of(brush.gritMaps.begin(), brush.gritMaps.end(), [](auto& g) { return bool(g); });
}

}  // namespace

void buildRandomGrit(const PageGeometry& page, BrushState& br) {
    const BrushSettings& b = br.settings;
    const int32_t c = b.gritCellSize;
    const RandomByteArray& cells = br.gritCellBytes;
    const RandomByteArray& values = br.gritValueBytes;
    if (c <= 0 || !gritMapsPresent(page, br) || !cells.data || !values.data || cells.length == 0 || values.length == 0) return;
    const uint32_t B = static_cast<uint32_t>(page.maxBrushSize);
    // Pattern edge: brushSize + 25, so brushSize 40 gives 65 rows and 65 columns of cells.
    const int32_t E = gritBrushSize(page, br) + 25;
    const uint32_t L = cells.length;
    // Scales a draw of the sequence to a start offset; L 65536 and c 8 give (65536 - 16) / 32767 =
    // 1 after integer division.
    const uint32_t cellStep = (L - 2u * static_cast<uint32_t>(c)) / 32767u;
    const uint32_t valueStep = (L - static_cast<uint32_t>(c)) / 32767u;
    const uint8_t* cellBytes = cells.data.data();
    const uint8_t* valueBytes = values.data.data();
    const uint32_t valueLength = values.length;
    for (int k = 0; k < kGritMapCount; ++k) {
        // Records which map is being built.
        br.currentGrit = {k, 0};
        Buffer<uint8_t>& pat = br.gritMaps[k];
        pat.fillBytes(255);
        for (int32_t y = 0; y < E; y += c) {
            // Each row of cells starts reading both arrays at fresh random offsets.
            uint32_t P = (static_cast<uint32_t>(br.random.next()) * cellStep) % L;
            uint32_t Q = (static_cast<uint32_t>(br.random.next()) * valueStep) % valueLength;
            auto nextCell = [&] {
                const uint8_t v = cellBytes[P];
                if (++P == L) P = 0;
                return static_cast<int32_t>(v);
            };
            // The last row and column of cells are clipped to E.
            const int32_t rows = std::min(c, E - y);
            for (int32_t x = 0; x < E; x += c) {
                // One cell byte decides whether the cell is drawn; a skipped cell reads no value
                // byte.
                if (nextCell() >= b.gritCellThreshold) continue;
                const uint8_t v = valueBytes[Q];
                if (++Q == valueLength) Q = 0;
                const int32_t cols = std::min(c, E - x);
                for (int32_t i = 0; i < rows; ++i)
                    for (int32_t j = 0; j < cols; ++j)
                        if (nextCell() < b.gritPixelThreshold) pat[static_cast<size_t>(y + i) * B + (x + j)] = v;
            }
        }
    }
}

bool applyGrainWindows(const PageGeometry& page, BrushState& br, const uint8_t* gray, int32_t w, int32_t h) {
    const int32_t E = gritBrushSize(page, br) + 25;
    // The image must be strictly larger than E both ways, because w - E and h - E are the moduli
    // of the window offsets.
    if (!gritMapsPresent(page, br) || w <= E || h <= E) return false;
    const int32_t B = page.maxBrushSize;
    const int32_t edge = std::min(E, B);  // the window is clipped to the B x B pattern
    for (int k = 0; k < kGritMapCount; ++k) {
        br.currentGrit = {k, 0};
        Buffer<uint8_t>& pat = br.gritMaps[k];
        pat.fillBytes(255);
        const uint32_t rx = static_cast<uint32_t>(br.random.next());
        const uint32_t ry = static_cast<uint32_t>(br.random.next());
        // Offsets fall in 0..w-E-1 and 0..h-E-1, so every copied row lies inside the image.
        const uint32_t col0 = rx % static_cast<uint32_t>(w - E);
        const uint32_t row0 = ry % static_cast<uint32_t>(h - E);
        for (int32_t r = 0; r < edge; ++r)
            std::memcpy(pat.data() + static_cast<size_t>(r) * B, gray + (static_cast<size_t>(row0) + r) * w + col0, edge);
    }
    // Only a successful grain window sets the repeat length.
    br.settings.drawingLength = br.settings.gritRepeat;
    return true;
}

// A script-made grain is repeated over a 600 x 600 tile first; an image file is used as it is.
static RgbaImage tiled600(const RgbaImage& img) {
    RgbaImage tile;
    tile.resize(kGrainTileSide, kGrainTileSide);
    // Whole copies of the image, with the last ones along each edge clipped to the tile.
    for (int32_t y0 = 0; y0 < kGrainTileSide; y0 += img.height)
        for (int32_t x0 = 0; x0 < kGrainTileSide; x0 += img.width) {
            const int32_t w = std::min(img.width, kGrainTileSide - x0);
            for (int32_t y = y0; y < std::min(y0 + img.height, kGrainTileSide); ++y)
                std::memcpy(tile.row(y) + static_cast<size_t>(x0) * 4, img.row(y - y0), static_cast<size_t>(w) * 4);
        }
    return tile;
}

bool applyPaperGrain(const PageGeometry& page, BrushState& brush, const char* path) {
    RgbaImage img;
    const SourceRead how = readImageSource(path, img);
    if ((how != SourceRead::Script && how != SourceRead::File) || img.empty()) return false;
    if (how == SourceRead::Script) img = tiled600(img);
    std::vector<uint8_t> grey(checkedSize(img.width, img.height));
    // Row stride of the grey plane is the image width, as applyGrainWindows reads it.
    greyPlane(img, grey.data(), static_cast<size_t>(img.width));
    return applyGrainWindows(page, brush, grey.data(), img.width, img.height);
}

void setTool(const PageGeometry& page, BrushState& br, const EngineSettings& es, const ToolParams& p) {
    BrushSettings& b = br.settings;
    // Seeding before any draw keeps the grit for a given seed repeatable.
    br.random.seed(es.randomSeed);
    b.shapeIntensity = p.shapeIntensity;
    b.gritCellSize = p.gritCellSize;
    b.gritCellThreshold = p.gritCellThreshold;
    b.gritPixelThreshold = p.gritPixelThreshold;
    b.edgeSoftness = p.edgeSoftness;
    b.colorVary = p.colorVary;
    b.gritRepeat = p.gritRepeat;
    b.blendStrength = p.blendStrength;
    b.blendPrimaryColorStrength = p.blendPrimaryColorStrength;
    b.blendRemix = p.blendRemix;
    b.toolOption11 = p.toolOption11;
    b.invertShape = p.invertShape;
    b.toolOption13 = p.toolOption13;
    b.shapeAngle = p.shapeAngle;
    b.mixMode = 32;
    if (b.gritCellSize != 0) {
        buildRandomGrit(page, br);
        b.drawingLength = b.gritRepeat;
    }
    // A readable paper grain replaces the random grit built just above.
    if (longerThanOne(p.paperPath)) applyPaperGrain(page, br, p.paperPath);
    failAs(err::SetBrushShape, [&] { setBrushShape(page, br, {p.shapePath, p.shapeAngle}); });
    // Recomputes the rests from the stored strengths; a strength of 0 or less keeps the previous
    // rest.
    setBlendStrength(b, b.blendStrength);
    setBlendPrimaryColorStrength(b, b.blendPrimaryColorStrength);
    // These one-dab flags start cleared for each new tool.
    b.tempDisableBlend = b.maskMakerOn = b.eraseModeOn = 0;
}

}  // namespace orv
