/*
 * Shared command-line plumbing: messages with exit status 1 for failures and 2 for usage errors,
 * checks on output paths, reading images and writing pictures. Standard input is first copied into
 * a temporary file that is removed when the process exits. Reading asks the engine first and uses
 * stat checks and a first-bytes sniff only to explain a refusal. Writing goes through a temporary
 * file renamed over the target and tries the JPEG encoder at a set quality, the engine's 32-bit
 * writer, or its 24-bit writer, in that order.
 */
#include "cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <jpeglib.h>

#include "orvcore.h"
#include "player.h"

namespace orvpaint {

int fail(const std::string& msg) {
    std::fprintf(stderr, "orvpaint: %s\n", msg.c_str());
    return 1;
}

int usageError(const char* cmd, const std::string& msg) {
    std::fprintf(stderr, "orvpaint %s: %s (try orvpaint %s --help)\n", cmd, msg.c_str(), cmd);
    return 2;
}

// --help or -h anywhere among the arguments asks for help, even after other options.
bool wantsHelp(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

const std::vector<std::string>& pictureExtensions() {
    // The 32-bit writers keep alpha (.png .tga .tif); the 24-bit ones flatten it.
    static const std::vector<std::string> ext = {".png", ".tga", ".tif", ".bmp", ".jpg", ".gif", ".pcx", ".psd"};
    return ext;
}

namespace {

std::string lowerExt(const std::string& path) {
    std::string e = extensionOf(path);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, so ".PNG" and
    // ".png" compare equal.
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// "pic.png" gives ".", "/pic.png" gives "/" and "a/b/pic.png" gives "a/b".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joinExts(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += (s.empty() ? "" : " ") + e;
    return s;
}

}  // namespace

// The checks run in order: empty name, standard output (flat pictures only), extension, existing
// folder at the path, then the parent folder's existence and write permission.
bool checkOutput(const std::string& path, bool layered, std::string& error) {
    if (path.empty()) {
        error = "the output name is empty";
        return false;
    }
    if (path == "-") {
        if (layered) {
            error = "a layered file cannot go to standard output; name an .ora file";
            return false;
        }
        return true;
    }
    const std::string ext = lowerExt(path);
    if (layered) {
        if (ext != ".ora") {
            error = "'" + path + "': a layered file is written as OpenRaster, name it .ora";
            return false;
        }
    } else {
        bool known = false;
        // The comparison uses the lowercased extension, so "OUT.TIF" is accepted.
        for (const auto& e : pictureExtensions()) known |= e == ext;
        if (!known) {
            error = "'" + path + "': " + (ext.empty() ? std::string("no extension") : "unknown extension " + ext) +
                    " (write one of " + joinExts(pictureExtensions()) + ")";
            return false;
        }
    }
    struct stat st {};
    // A missing file is fine because it will be created; only a folder standing at that name is
    // refused.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "'" + path + "' is a folder";
        return false;
    }
    const std::string dir = folderOf(path);
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "'" + path + "': the folder '" + dir + "' does not exist";
        return false;
    }
    // Write permission on the folder is what the temporary file and the rename in writePicture
    // need; the existing file's own permission is not checked.
    if (access(dir.c_str(), W_OK) != 0) {
        error = "'" + path + "': the folder '" + dir + "' cannot be written";
        return false;
    }
    return true;
}

namespace {

// Every path registered here is removed by the static object's destructor, which runs on a normal
// exit (return from main or exit), not on abort or a fatal signal.
struct TempFiles {
    std::vector<std::string> paths;
    ~TempFiles() {
        for (const auto& p : paths) std::remove(p.c_str());
    }
};
TempFiles& temps() {
    // A function-local static, built on first use, so its destructor runs with the other statics
    // at exit.
    static TempFiles t;
    return t;
}

bool readPrefix(const std::string& path, unsigned char* buf, size_t n, size_t& got) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // got can be less than n for a short file; the signature tests in sniffFormat check against
    // it.
    got = std::fread(buf, 1, n, f);
    std::fclose(f);
    return true;
}

}  // namespace

std::string sniffFormat(const std::string& path) {
    // 48 bytes are enough for the test at offset 40. The buffer is zeroed, but is() also demands
    // that the file held the whole signature, so zero bytes past a short file never match.
    unsigned char b[48] = {};
    size_t n = 0;
    if (!readPrefix(path, b, sizeof b, n)) return "";
    auto is = [&](const char* sig, size_t len, size_t at = 0) { return n >= at + len && !std::memcmp(b + at, sig, len); };
    if (is("\x89PNG\r\n\x1a\n", 8)) return "PNG";
    if (is("\xFF\xD8\xFF", 3)) return "JPEG";
    if (is("GIF87a", 6) || is("GIF89a", 6)) return "GIF";
    if (is("BM", 2)) return "BMP";
    if (is("II*\0", 4) || is("MM\0*", 4)) return "TIFF";
    if (is("8BPS", 4)) return "PSD";
    if (is("\x01\0\0\0", 4) && is(" EMF", 4, 40)) return "EMF";
    if (is("\xD7\xCD\xC6\x9A", 4) || is("\x01\0\x09\0", 4) || is("\x02\0\x09\0", 4)) return "WMF";
    // The last two formats are recognised from header byte ranges rather than a full signature, so
    // they are tried after all the exact signatures.
    if (n >= 4 && b[0] == 0x0A && b[1] <= 5 && b[2] == 1) return "PCX";
    if (n >= 18 && b[1] <= 1 && (b[2] == 1 || b[2] == 2 || b[2] == 3 || b[2] == 9 || b[2] == 10 || b[2] == 11)) return "TGA";
    return "";
}

// The checks run in order: missing or unreachable, folder, not a regular file, no read permission,
// empty, then over 2 GiB. An empty result leaves format problems for the engine to report.
std::string whyUnreadable(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? "no such file" : std::string("cannot reach it: ") + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (access(path.c_str(), R_OK) != 0) return "no permission to read it";
    if (st.st_size == 0) return "the file is empty";
    // int64_t(2) << 30 is 2147483648 bytes; the shift is done in 64 bits, so it does not overflow.
    if (st.st_size > (int64_t(2) << 30)) return "too large (over 2 GiB)";
    return "";
}

std::string stdinToTempFile(std::string& error) {
    char name[] = "/tmp/orvpaint-stdin-XXXXXX";
    // mkstemp replaces the Xs and opens the file. The name is registered before copying, so it is
    // removed at exit even when the copy fails.
    const int fd = mkstemp(name);
    if (fd < 0) {
        error = "cannot make a temporary file for standard input";
        return "";
    }
    temps().paths.push_back(name);
    char buf[1 << 16];
    size_t n;
    // Copies in 64 KiB blocks until fread returns 0 at end of input. A short write to the
    // temporary file ends with an error.
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0)
        if (write(fd, buf, n) != static_cast<ssize_t>(n)) {
            close(fd);
            error = "cannot keep standard input in a temporary file";
            return "";
        }
    close(fd);
    return name;
}

bool loadImage(const std::string& given, Image& img, std::string& error) {
    std::string path = given;
    if (given == "-") {
        path = stdinToTempFile(error);
        if (path.empty()) return false;
    }
    const std::string shown = given == "-" ? std::string("standard input") : "'" + given + "'";
    // The stat checks run before the engine is asked, so the message names the cause. For "-", an
    // empty temporary file is reported as nothing given.
    const std::string why = whyUnreadable(path);
    if (!why.empty()) {
        error = "cannot read " + shown + ": " + (given == "-" && why == "the file is empty" ? "nothing was given" : why);
        return false;
    }
    if (!hostkit::readImageFile(path, img)) {
        // The sniff is used only after the engine refuses, to tell an unknown format from a known
        // one that is damaged.
        const std::string fmt = sniffFormat(path);
        error = "cannot read " + shown + ": " +
                (fmt.empty() ? std::string("not an image format the engine reads")
                             : "a " + fmt + " file that is truncated, corrupt or too large to decode");
        return false;
    }
    return true;
}

namespace {

// jpegFailed casts the library's err pointer, which points at mgr, back to JpegError; this needs
// mgr to stay the first member.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces the library's default error_exit. It jumps back to the setjmp in writeJpeg, which then
// sees 1.
[[noreturn]] void jpegFailed(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }

// JPEG at a chosen quality, with the resolution in the JFIF header (the engine's writer keeps
// its own quality). Alpha is dropped. A failed write (a full disk) returns false rather than
// letting the library end the process.
bool writeJpeg(const std::string& path, const uint8_t* rgba, int32_t w, int32_t h, const OutputOptions& opt) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    jpeg_compress_struct c;
    JpegError err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFailed;
    // setjmp returns 0 on the first pass and 1 when jpegFailed jumps back; the compressor and the
    // file are then released and the caller removes the temporary file.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::fclose(f);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // TRUE limits the quantisation tables to baseline JPEG values.
    jpeg_set_quality(&c, opt.quality, TRUE);
    c.density_unit = 1;
    // density_unit 1 means dots per inch; the DPI is capped at 65535 because the density fields
    // are 16-bit.
    c.X_density = c.Y_density = static_cast<UINT16>(std::min(opt.dpi, 65535));
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        const uint8_t* src = rgba + static_cast<size_t>(c.next_scanline) * w * 4;
        // Each scanline is copied into the reused row buffer with the fourth byte dropped; a pixel
        // (10, 20, 30, 0) is written as (10, 20, 30), not blended onto any background.
        for (int32_t x = 0; x < w; ++x) row[x * 3] = src[x * 4], row[x * 3 + 1] = src[x * 4 + 1], row[x * 3 + 2] = src[x * 4 + 2];
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Success needs no stream error, a flushed buffer and an fsync to disk, and then a clean
    // fclose as well.
    const bool ok = !std::ferror(f) && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// The writer is chosen by the lowercased extension of the temporary name, which keeps the target's
// extension.
bool writePicture(const std::string& path, const uint8_t* rgba, int32_t w, int32_t h, const OutputOptions& opt,
                  std::string& error) {
    const bool toStdout = path == "-";
    std::string ext = toStdout ? std::string(".png") : extensionOf(path);
    if (ext.empty()) {
        error = "'" + path + "' has no extension to choose a file format";
        return false;
    }
    std::string tmp;
    // mkstemp only reserves a unique name. The file is removed and the extension appended so the
    // engine's writer can pick the format, so the file actually written is a different, new name.
    if (toStdout) {
        char name[] = "/tmp/orvpaint-out-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) {
            error = "cannot make a temporary file for standard output";
            return false;
        }
        close(fd);
        std::remove(name);
        tmp = std::string(name) + ext;
    } else {
        // "out/pic.png" written by process 1234 goes to "out/pic.orvpaint-1234.png". Staying in
        // the same folder keeps the later rename on one filesystem.
        tmp = path.substr(0, path.size() - ext.size()) + ".orvpaint-" + std::to_string(getpid()) + ext;
    }
    const std::string lext = lowerExt(tmp);
    int32_t r = 0;
    // JPEG with a quality set goes through writeJpeg alone; its failure gets no fallback.
    if (lext == ".jpg" && opt.quality > 0) r = writeJpeg(tmp, rgba, w, h, opt) ? 1 : 0;
    else if (lext == ".png" || lext == ".tga" || lext == ".tif")
        r = ORV_WriteToFileRGBA32(const_cast<uint8_t*>(rgba), w, h, tmp.c_str(), lext.c_str(), opt.dpi);
    // Every other format, and a 32-bit write that failed, falls back to the engine's RGB24 writer,
    // with alpha dropped without blending.
    if (!r && !(lext == ".jpg" && opt.quality > 0)) {
        const size_t n = static_cast<size_t>(w) * h;
        std::vector<uint8_t> rgb(n * 3);
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
        r = ORV_WriteToFileRGB24(rgb.data(), w, h, tmp.c_str(), lext.c_str(), opt.dpi);
    }
    if (!r) {
        // Removing the partial temporary file means a failed write leaves nothing behind and the
        // target untouched.
        std::remove(tmp.c_str());
        error = "cannot write '" + path + "': the " + lext + " writer failed (disk full or place not writable?)";
        return false;
    }
    if (toStdout) {
        // Copies the finished temporary file to standard output in 64 KiB blocks; the temporary
        // file is removed whether or not the copy succeeds.
        FILE* f = std::fopen(tmp.c_str(), "rb");
        bool ok = f != nullptr;
        char buf[1 << 16];
        size_t n;
        while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) ok = std::fwrite(buf, 1, n, stdout) == n;
        if (f) std::fclose(f);
        ok = ok && std::fflush(stdout) == 0;
        std::remove(tmp.c_str());
        if (!ok) error = "cannot write the picture to standard output";
        return ok;
    }
    // The rename replaces the destination in one step, so the target is either the old file or the
    // complete new one.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace '" + path + "': " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace orvpaint
