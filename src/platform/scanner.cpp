/*
 * Each public call opens its own SANE session, lists the local devices and picks one, preferring
 * the ORV_SCANNER name when it is listed. scanImage opens that device, asks for colour mode and
 * reads one frame whole into memory. It closes the device, checks the frame's format and depth,
 * and expands each line into RGBA pixels through sample. Nothing is kept between calls, because
 * the session ends when its SaneSession leaves scope.
 */
#include "platform/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstdlib>
#include <cstring>

namespace orv {

namespace {

// One SANE session per call: nothing stays open between the host's calls.
struct SaneSession {
    // Records whether sane_init succeeded; sane_exit runs only then.
    bool ok;
    SaneSession() {
        SANE_Int version = 0;
        ok = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~SaneSession() {
        if (ok) sane_exit();
    }
};

std::vector<std::string> localDevices() {
    std::vector<std::string> names;
    const SANE_Device** list = nullptr;
    // SANE_TRUE asks for local devices only; a failed call or a null list gives an empty vector.
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return names;
    for (const SANE_Device** d = list; *d; ++d) names.emplace_back((*d)->name);
    return names;
}

std::string pickDevice(const std::vector<std::string>& devices) {
    if (devices.empty()) return {};
    const char* want = std::getenv("ORV_SCANNER");
    if (want && *want)
        for (const std::string& n : devices)
            if (n == want) return n;
    return devices.front();
}

// Sets the scan mode to colour when the device offers it.
void chooseColour(SANE_Handle h) {
    // Options are walked from 1 until the descriptor comes back null.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* o = sane_get_option_descriptor(h, i);
        if (!o) return;
        if (!o->name || std::strcmp(o->name, SANE_NAME_SCAN_MODE) != 0 || o->type != SANE_TYPE_STRING) continue;
        // The first string option named scan mode decides: if it is not a settable string list, or
        // its list lacks colour, the mode is left as it is.
        if (o->constraint_type != SANE_CONSTRAINT_STRING_LIST || !SANE_OPTION_IS_SETTABLE(o->cap)) return;
        for (const SANE_String_Const* s = o->constraint.string_list; *s; ++s)
            if (std::strcmp(*s, SANE_VALUE_SCAN_MODE_COLOR) == 0) {
                // The buffer is at least 64 bytes and at least the option's declared size,
                // zero-filled, so the copied string stays terminated.
                std::vector<char> value(size_t(o->size) > 64 ? size_t(o->size) : 64, 0);
                std::strncpy(value.data(), *s, value.size() - 1);
                sane_control_option(h, i, SANE_ACTION_SET_VALUE, value.data(), nullptr);
                return;
            }
        return;
    }
}

// The largest scan read: 2^28 pixels of RGB at 16 bits.
constexpr size_t kMaxScanBytes = (size_t(1) << 28) * 6;

bool readFrame(SANE_Handle h, SANE_Parameters& p, std::vector<uint8_t>& bytes) {
    if (sane_start(h) != SANE_STATUS_GOOD) return false;
    if (sane_get_parameters(h, &p) != SANE_STATUS_GOOD || p.bytes_per_line <= 0 || p.pixels_per_line <= 0) return false;
    bytes.clear();
    std::vector<SANE_Byte> buf(1 << 16);
    for (;;) {
        SANE_Int n = 0;
        SANE_Status s = sane_read(h, buf.data(), SANE_Int(buf.size()), &n);
        if (s == SANE_STATUS_EOF) break;
        if (s != SANE_STATUS_GOOD) return false;
        bytes.insert(bytes.end(), buf.begin(), buf.begin() + n);
        // A device that keeps sending past kMaxScanBytes fails the read rather than growing the
        // buffer further.
        if (bytes.size() > kMaxScanBytes) return false;
    }
    return true;
}

// One sample of channel c of pixel x in a line, as 8 bits.
uint8_t sample(const uint8_t* line, const SANE_Parameters& p, int channels, int x, int c) {
    if (p.depth == 8) return line[x * channels + c];
    if (p.depth == 16) {
        uint16_t v;
        std::memcpy(&v, line + (x * channels + c) * 2, 2);
        return uint8_t(v >> 8);
    }
    // 1 bit: a set bit is black.
    int bit = x * channels + c;
    // Bits run most significant first: for bit 10, byte 1 is tested with 0x80 >> 2 = 0x20.
    return (line[bit >> 3] & (0x80 >> (bit & 7))) ? 0 : 255;
}

}  // namespace

bool scannerPresent() {
    SaneSession s;
    return s.ok && !localDevices().empty();
}

bool selectScanner(std::string& chosen) {
    SaneSession s;
    if (!s.ok) return false;
    std::string name = pickDevice(localDevices());
    if (name.empty()) return false;
    chosen = name;
    return true;
}

bool scanImage(const std::string& chosen, int32_t& width, int32_t& height, std::vector<uint8_t>& rgba) {
    SaneSession s;
    if (!s.ok) return false;
    std::vector<std::string> devices = localDevices();
    std::string name = chosen;
    bool listed = false;
    for (const std::string& n : devices) listed = listed || n == name;
    // A chosen name that is not listed, including an empty one, falls back to pickDevice.
    if (!listed) name = pickDevice(devices);
    if (name.empty()) return false;
    SANE_Handle h = nullptr;
    if (sane_open(name.c_str(), &h) != SANE_STATUS_GOOD || !h) return false;
    chooseColour(h);
    SANE_Parameters p{};
    std::vector<uint8_t> bytes;
    bool ok = readFrame(h, p, bytes);
    // The device is cancelled and closed before the bytes are checked, so every path after a
    // successful sane_open releases it.
    sane_cancel(h);
    sane_close(h);
    const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    ok = ok && (p.format == SANE_FRAME_RGB || p.format == SANE_FRAME_GRAY) &&
         (p.depth == 1 || p.depth == 8 || p.depth == 16) &&
         size_t(p.bytes_per_line) * 8 >= size_t(p.pixels_per_line) * channels * p.depth;
    if (!ok) return false;
    // Only whole lines count: a trailing partial line is dropped.
    const size_t lines = bytes.size() / size_t(p.bytes_per_line);
    if (lines == 0 || lines > 65535 || p.pixels_per_line > 65535) return false;
    std::vector<uint8_t> out(lines * size_t(p.pixels_per_line) * 4);
    for (size_t y = 0; y < lines; ++y) {
        const uint8_t* line = bytes.data() + y * size_t(p.bytes_per_line);
        uint8_t* d = out.data() + y * size_t(p.pixels_per_line) * 4;
        for (int x = 0; x < p.pixels_per_line; ++x, d += 4) {
            // Grey frames repeat channel 0 into red, green and blue.
            for (int c = 0; c < 3; ++c) d[c] = sample(line, p, channels, x, channels == 3 ? c : 0);
            d[3] = 255;
        }
    }
    width = p.pixels_per_line;
    height = int32_t(lines);
    rgba = std::move(out);
    return true;
}

}  // namespace orv
