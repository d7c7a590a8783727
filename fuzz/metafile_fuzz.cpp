// Feeds arbitrary bytes to both metafile renderers: enhanced metafiles go through the EMF
// converter and its SVG, Windows metafiles through the record player. Any crash, hang, leak,
// or an image that is not opaque or not of its stated size, is a finding.
#include <cstddef>
#include <cstdint>

#include "imaging/codecs/metafile.h"

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteSpan in{data, size};
    for (auto render : {renderEmf, renderWmf}) {
        RgbaImage img;
        if (!render(in, 0x336699, img)) continue;
        if (img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) __builtin_trap();
        for (size_t i = 3; i < img.rgba.size(); i += 4)
            if (img.rgba[i] != 255) __builtin_trap();
    }
    return 0;
}
