// Feeds arbitrary bytes to every format of the format table: each raster decoder, header-only
// and full, and each vector renderer. Any crash, hang, leak or oversized allocation is a
// finding.
#include <cstddef>
#include <cstdint>

#include "imaging/codecs/formats.h"

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteSpan in{data, size};
    for (const ImageFormatRow& f : imageFormats()) {
        RgbaImage img;
        if (f.render) {
            f.render(in, 0x00FF00, img);
            continue;
        }
        ImageHeader h;
        if (!f.decode(in, nullptr, h)) continue;
        if (f.decode(in, &img, h) && img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) __builtin_trap();
    }
    return 0;
}
