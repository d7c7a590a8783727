/*
 * Compresses each movie frame into a standalone JPEG in memory, using one libjpeg compressor that
 * Impl keeps for the encoder's life. The constructor installs error handlers that longjmp instead
 * of exiting, and a destination that writes into the caller's vector and grows it as libjpeg fills
 * it. encode sets the frame's size and quality, feeds rows top first, then trims the vector to the
 * bytes written. Each frame's size seeds the first buffer of the next.
 */
#include "media/mjpeg_encoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace orv {

struct MjpegEncoder::Impl {
    // Error and Dest begin with the libjpeg struct, so the pointers libjpeg hands back can be cast
    // to the outer struct to reach jump and out.
    struct Error {
        jpeg_error_mgr mgr;
        std::jmp_buf jump;
    };
    struct Dest {
        jpeg_destination_mgr mgr;
        std::vector<uint8_t>* out;
        size_t start;  // the first buffer: room for the last frame and a quarter more
    };

    jpeg_compress_struct cinfo{};
    Error err{};
    Dest dest{};
    int quality;
    bool created = false;
    size_t lastSize = 0;

    // libjpeg's default error exit would end the process; jumping back to the active setjmp turns
    // a failure into a false return instead.
    static void onError(j_common_ptr c) { std::longjmp(reinterpret_cast<Error*>(c->err)->jump, 1); }
    static void onMessage(j_common_ptr, int) {}
    static void onOutput(j_common_ptr) {}

    // The output grows in steps of a quarter of its size; the bytes written so far are the
    // vector's size minus what is left free.
    static void initDest(j_compress_ptr c) {
        Dest* d = reinterpret_cast<Dest*>(c->dest);
        d->out->resize(d->start);
        d->mgr.next_output_byte = d->out->data();
        d->mgr.free_in_buffer = d->out->size();
    }
    static boolean emptyDest(j_compress_ptr c) {
        Dest* d = reinterpret_cast<Dest*>(c->dest);
        size_t used = d->out->size();
        // libjpeg calls this only when the buffer is full, so the whole size counts as written; a
        // 65536-byte buffer grows to 147456.
        d->out->resize(used + used / 4 + 65536);
        d->mgr.next_output_byte = d->out->data() + used;
        d->mgr.free_in_buffer = d->out->size() - used;
        return TRUE;
    }
    static void termDest(j_compress_ptr c) {
        Dest* d = reinterpret_cast<Dest*>(c->dest);
        // Trims the spare room so that out holds exactly the JPEG.
        d->out->resize(d->out->size() - d->mgr.free_in_buffer);
    }

    explicit Impl(int q) : quality(q) {
        cinfo.err = jpeg_std_error(&err.mgr);
        err.mgr.error_exit = onError;
        err.mgr.emit_message = onMessage;
        err.mgr.output_message = onOutput;
        // If creation fails, created stays false and every encode returns false.
        if (setjmp(err.jump)) return;
        jpeg_create_compress(&cinfo);
        created = true;
        dest.mgr.init_destination = initDest;
        dest.mgr.empty_output_buffer = emptyDest;
        dest.mgr.term_destination = termDest;
        cinfo.dest = &dest.mgr;
    }
    ~Impl() {
        if (created) jpeg_destroy_compress(&cinfo);
    }

    bool encode(const DibFrame& f, std::vector<uint8_t>& out) {
        out.clear();
        if (!created || !f.bits || f.width <= 0 || f.height <= 0 || f.width > 65500 || f.height > 65500) return false;
        dest.out = &out;
        // A 200000-byte previous frame starts the next one at 250000 bytes, so most frames need no
        // growth.
        dest.start = std::max<size_t>(65536, lastSize + lastSize / 4);
        if (setjmp(err.jump)) {
            // Aborting returns the compressor to an idle state so that the next frame can reuse
            // it.
            jpeg_abort_compress(&cinfo);
            out.clear();
            return false;
        }
        cinfo.image_width = static_cast<JDIMENSION>(f.width);
        cinfo.image_height = static_cast<JDIMENSION>(f.height);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_EXT_BGR;
        // jpeg_set_defaults depends on in_color_space, so the input description must be set before
        // it.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        cinfo.write_JFIF_header = TRUE;
        jpeg_start_compress(&cinfo, TRUE);
        // The DIB stores the bottom row first; the JPEG gets the picture top row first.
        JSAMPROW rows[16];
        while (cinfo.next_scanline < cinfo.image_height) {
            JDIMENSION n = 0;
            while (n < 16 && cinfo.next_scanline + n < cinfo.image_height) {
                rows[n] = const_cast<JSAMPROW>(f.topDownRow(static_cast<int32_t>(cinfo.next_scanline + n)));
                ++n;
            }
            // next_scanline advances by the rows libjpeg took, and the outer loop refills the
            // batch from there.
            jpeg_write_scanlines(&cinfo, rows, n);
        }
        jpeg_finish_compress(&cinfo);
        lastSize = out.size();
        return true;
    }
};

MjpegEncoder::MjpegEncoder(int quality) : impl_(std::make_unique<Impl>(quality)) {}
MjpegEncoder::~MjpegEncoder() = default;

bool MjpegEncoder::encode(const DibFrame& frame, std::vector<uint8_t>& out) { return impl_->encode(frame, out); }

}  // namespace orv
