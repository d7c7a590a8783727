// Run-length line and compressed-layer entry points.
#include "api/guard.h"
#include "media/line_codecs.h"

using namespace orv;

namespace {
const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }
uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }
// Maps a host count to a size, with zero or negative counts becoming 0 (for example -5 gives 0),
// so a negative count never turns into a huge size_t.
size_t count(int32_t n) { return n > 0 ? static_cast<size_t>(n) : 0; }
}  // namespace

extern "C" {

// Returns the number of bytes the encoder wrote. On any failure it returns 0, and because the
// error text is null the last-error text stays as it was.
ORV_API int32_t ORV_CALL ORV_RLECompressRGBA64ToRGBA32(const void* src, void* dst, int32_t count) {
    return guarded(nullptr, 0, [&] {
        // The leading :: is needed because the parameter named count hides the helper of the same
        // name.
        return static_cast<int32_t>(rleEncodeRGBA(static_cast<const uint16_t*>(src), bytes(dst), ::count(count)));
    });
}
ORV_API void ORV_CALL ORV_RLEUncompressRGBA32ToRGBA64(const void* src, void* dst, int32_t count) {
    guarded(nullptr, [&] {
        // The source length is not passed in. It is taken as count records of kRgbaRecordBytes
        // each, so count 100 reads at most 100 * kRgbaRecordBytes bytes from src.
        rleDecodeRGBA(bytes(src), ::count(count) * kRgbaRecordBytes, static_cast<uint16_t*>(dst), ::count(count));
    });
}
ORV_API int32_t ORV_CALL ORV_RLECompressG16ToG8(const void* src, void* dst, int32_t count) {
    return guarded(nullptr, 0, [&] {
        return static_cast<int32_t>(rleEncodeGray(static_cast<const uint16_t*>(src), bytes(dst), ::count(count)));
    });
}
ORV_API void ORV_CALL ORV_RLEUncompressG8ToG16(const void* src, void* dst, int32_t count) {
    guarded(nullptr, [&] {
        // The gray decoder gets the same derived length, count * kGrayRecordBytes.
        rleDecodeGray(bytes(src), ::count(count) * kGrayRecordBytes, static_cast<uint16_t*>(dst), ::count(count));
    });
}
ORV_API int32_t ORV_CALL ORV_GetRGBA32LayerLineRLE(void* dst, int32_t layer, int32_t row) {
    return guarded(nullptr, 0, [&] {
        // The host's layer number goes through presentLayer before the codec sees it, while row is
        // passed on unchanged. A failure returns 0 and reports nothing.
        return static_cast<int32_t>(getLayerLineRLE(engine().page, engine().page.layers.presentLayer(layer), bytes(dst), row));
    });
}
ORV_API void ORV_CALL ORV_PutRGBA32LayerLineRLE(const void* src, int32_t layer, int32_t row) {
    guarded(nullptr, [&] { putLayerLineRLE(engine().page, engine().page.layers.presentLayer(layer), bytes(src), row); });
}
ORV_API int32_t ORV_CALL ORV_GetMaskLineRLE(void* dst, int32_t row) {
    return guarded(nullptr, 0, [&] { return static_cast<int32_t>(getMaskLineRLE(engine().page, bytes(dst), row)); });
}
ORV_API void ORV_CALL ORV_PutMaskLineRLE(const void* src, int32_t row) {
    guarded(nullptr, [&] { putMaskLineRLE(engine().page, bytes(src), row); });
}
// The second argument is ignored and dstSize is the capacity handed on. A failure returns 0 and
// sets the GetRGBA32LayerCompressed text.
ORV_API int32_t ORV_CALL ORV_GetRGBA32LayerCompressed(void* dst, int32_t, int32_t dstSize, int32_t layer, int32_t deflateOption) {
    return guarded(err::GetRGBA32LayerCompressed, 0, [&] {
        return compressLayer(engine().page, engine().page.layers.presentLayer(layer), bytes(dst), dstSize, deflateOption);
    });
}
// The second argument is ignored here too; only srcSize limits what is read from src.
ORV_API void ORV_CALL ORV_LoadRGBA32LayerCompressed(const void* src, int32_t, int32_t srcSize, int32_t layer) {
    guarded(err::LoadRGBA32LayerCompressed, [&] {
        loadCompressedLayer(engine().page, engine().page.layers.presentLayer(layer), bytes(src), srcSize);
    });
}

}  // extern "C"
