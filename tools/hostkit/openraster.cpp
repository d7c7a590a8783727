#include "hostkit/openraster.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "hostkit/numbers.h"
#include "orvcore.h"

namespace hostkit {

namespace {

constexpr const char* kMime = "image/openraster";

struct OpPair {
    const char* blend;
    const char* op;
};
constexpr OpPair kOps[] = {
    {"Normal", "svg:src-over"},       {"Multiply", "svg:multiply"},     {"Screen", "svg:screen"},
    {"Darken", "svg:darken"},         {"Lighten", "svg:lighten"},       {"Difference", "svg:difference"},
    {"Exclusion", "svg:exclusion"},   {"Overlay", "svg:overlay"},       {"Hard Light", "svg:hard-light"},
    {"Soft Light", "svg:soft-light"}, {"Dodge", "svg:color-dodge"},     {"Burn", "svg:color-burn"},
    {"Add", "svg:plus"},
};

std::string privateOp(const std::string& blend) {
    std::string s = "orvpaint:";
    for (char c : blend) s += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string xmlEscape(const std::string& s) {
    std::string r;
    for (char c : s) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            default: r += c;
        }
    }
    return r;
}

std::string xmlUnescape(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            r += s[i];
            continue;
        }
        const size_t semi = s.find(';', i);
        if (semi == std::string::npos) {
            r += s[i];
            continue;
        }
        const std::string ent = s.substr(i + 1, semi - i - 1);
        if (ent == "amp") r += '&';
        else if (ent == "lt") r += '<';
        else if (ent == "gt") r += '>';
        else if (ent == "quot") r += '"';
        else if (ent == "apos") r += '\'';
        else r += "&" + ent + ";";
        i = semi;
    }
    return r;
}

// Encodes packed RGBA32 as PNG bytes through the engine's writer.
bool encodePng(const uint8_t* rgba, int32_t w, int32_t h, std::string& bytes) {
    char name[] = "/tmp/hostkit-ora-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    close(fd);
    std::remove(name);
    const std::string png = std::string(name) + ".png";
    const bool ok = ORV_WriteToFileRGBA32(const_cast<uint8_t*>(rgba), w, h, png.c_str(), ".png", 72) == 1;
    if (ok) {
        std::ifstream in(png, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(png.c_str());
    return ok && !bytes.empty();
}

bool addBytes(zip_t* z, const std::string& name, const std::string& bytes, bool store) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!src) return false;
    const zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
        zip_source_free(src);
        return false;
    }
    return !store || zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0) == 0;
}

std::string attr(const std::string& tag, const std::string& key) {
    const std::string k = " " + key + "=";
    size_t p = tag.find(k);
    if (p == std::string::npos) {
        // Attributes may also follow a newline or tab.
        for (const char* sep : {"\n", "\t", "\r"}) {
            p = tag.find(std::string(sep) + key + "=");
            if (p != std::string::npos) break;
        }
        if (p == std::string::npos) return "";
    }
    p = tag.find('=', p) + 1;
    if (p >= tag.size()) return "";
    const char q = tag[p];
    if (q != '"' && q != '\'') return "";
    const size_t e = tag.find(q, p + 1);
    return e == std::string::npos ? "" : xmlUnescape(tag.substr(p + 1, e - p - 1));
}

bool readEntry(zip_t* z, const std::string& name, std::string& out, zip_uint64_t limit) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > limit) return false;
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (!f) return false;
    out.assign(static_cast<size_t>(st.size), '\0');
    const zip_int64_t n = out.empty() ? 0 : zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    return n == static_cast<zip_int64_t>(st.size);
}

}  // namespace

std::string compositeOpFor(const std::string& blend) {
    for (const OpPair& p : kOps)
        if (blend == p.blend) return p.op;
    return privateOp(blend);
}

std::string blendNameFor(const std::string& op) {
    for (const OpPair& p : kOps)
        if (op == p.op) return p.blend;
    for (int32_t id = 0; id < 64; ++id)
        if (const char* n = ORV_GetBlendModeName(id))
            if (op == privateOp(n)) return n;
    return "Normal";
}

bool writeOpenRaster(const std::string& path, int32_t w, int32_t h, const std::vector<LayerInfo>& layers,
                     std::string& error) {
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<std::string> pngs;  // kept alive until the zip is closed
    pngs.reserve(layers.size() + 2);
    std::vector<uint8_t> rgba(n * 4);
    std::string stack = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<image version=\"0.0.5\" w=\"" + std::to_string(w) +
                        "\" h=\"" + std::to_string(h) + "\">\n <stack>\n";
    // stack.xml lists the top layer first.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        ORV_GetRGBA32Layer(rgba.data(), w * 4, it->slot);
        pngs.emplace_back();
        if (!encodePng(rgba.data(), w, h, pngs.back())) {
            error = "cannot write '" + path + "': a layer could not be encoded";
            return false;
        }
        char op[16];
        std::snprintf(op, sizeof op, "%.3f", it->opacity / 100.0);
        stack += "  <layer name=\"" + xmlEscape(it->name) + "\" src=\"data/layer" + std::to_string(it->slot) +
                 ".png\" x=\"0\" y=\"0\" opacity=\"" + op + "\" visibility=\"" + (it->visible ? "visible" : "hidden") +
                 "\" composite-op=\"" + xmlEscape(compositeOpFor(it->mode)) + "\"/>\n";
    }
    stack += " </stack>\n</image>\n";
    // The merged picture and a thumbnail at most 256 a side.
    std::vector<uint16_t> page(n * 4);
    ORV_Merge(page.data());
    for (size_t i = 0; i < n * 4; ++i) rgba[i] = static_cast<uint8_t>(page[i] >> 8);
    std::string merged, thumb;
    const double s = std::min(1.0, 256.0 / std::max(w, h));
    const int32_t tw = std::max(1, static_cast<int32_t>(w * s)), th = std::max(1, static_cast<int32_t>(h * s));
    std::vector<uint8_t> small(static_cast<size_t>(tw) * th * 4);
    for (int32_t y = 0; y < th; ++y)
        for (int32_t x = 0; x < tw; ++x)
            std::memcpy(&small[(static_cast<size_t>(y) * tw + x) * 4],
                        &rgba[(static_cast<size_t>(y * h / th) * w + x * w / tw) * 4], 4);
    if (!encodePng(rgba.data(), w, h, merged) || !encodePng(small.data(), tw, th, thumb)) {
        error = "cannot write '" + path + "': the merged image could not be encoded";
        return false;
    }

    const std::string tmp = path + ".hostkit-" + std::to_string(getpid()) + ".tmp";
    int zerr = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!z) {
        error = "cannot write '" + path + "': cannot create the file";
        return false;
    }
    const std::string mime = kMime;
    bool ok = addBytes(z, "mimetype", mime, true) && addBytes(z, "stack.xml", stack, false);
    size_t k = 0;
    for (auto it = layers.rbegin(); ok && it != layers.rend(); ++it, ++k)
        ok = addBytes(z, "data/layer" + std::to_string(it->slot) + ".png", pngs[k], true);
    ok = ok && addBytes(z, "mergedimage.png", merged, true) && addBytes(z, "Thumbnails/thumbnail.png", thumb, true);
    if (!ok) {
        zip_discard(z);
        std::remove(tmp.c_str());
        error = "cannot write '" + path + "': the zip could not be assembled";
        return false;
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        std::remove(tmp.c_str());
        error = "cannot write '" + path + "': the disk may be full";
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot replace '" + path + "'";
        return false;
    }
    return true;
}

bool isOpenRaster(const std::string& path) {
    int zerr = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &zerr);
    if (!z) return false;
    std::string mime;
    const bool ok = readEntry(z, "mimetype", mime, 64) && mime.rfind(kMime, 0) == 0;
    zip_close(z);
    return ok;
}

bool readOpenRaster(const std::string& path, int32_t& w, int32_t& h, std::vector<OraLayer>& layers, std::string& error) {
    int zerr = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &zerr);
    if (!z) {
        error = "cannot read '" + path + "': not a zip file";
        return false;
    }
    struct Closer {
        zip_t* z;
        ~Closer() { zip_close(z); }
    } closer{z};
    std::string stack;
    if (!readEntry(z, "stack.xml", stack, 16u << 20)) {
        error = "cannot read '" + path + "': no stack.xml (not an OpenRaster file?)";
        return false;
    }
    const size_t img = stack.find("<image");
    const std::string imageTag = img == std::string::npos ? "" : stack.substr(img, stack.find('>', img) - img);
    int64_t iw = 0, ih = 0;
    if (!parseInt(attr(imageTag, "w"), 1, 10000, iw) || !parseInt(attr(imageTag, "h"), 1, 10000, ih)) {
        error = "cannot read '" + path + "': the stack's size is missing or outside 1..10000";
        return false;
    }
    w = static_cast<int32_t>(iw), h = static_cast<int32_t>(ih);
    std::vector<OraLayer> topFirst;
    for (size_t p = stack.find("<layer"); p != std::string::npos; p = stack.find("<layer", p + 1)) {
        const size_t e = stack.find('>', p);
        if (e == std::string::npos) break;
        if (topFirst.size() == 62) {
            error = "cannot read '" + path + "': more than 62 layers";
            return false;
        }
        const std::string tag = stack.substr(p, e - p);
        OraLayer l;
        l.name = attr(tag, "name");
        const std::string src = attr(tag, "src");
        int64_t x = 0, y = 0;
        parseInt(attr(tag, "x"), -1000000, 1000000, x);
        parseInt(attr(tag, "y"), -1000000, 1000000, y);
        l.x = static_cast<int32_t>(x), l.y = static_cast<int32_t>(y);
        const std::string op = attr(tag, "opacity");
        const double o = op.empty() ? 1.0 : std::atof(op.c_str());
        l.opacity = static_cast<int32_t>(std::lround(std::clamp(std::isfinite(o) ? o : 1.0, 0.0, 1.0) * 100));
        l.visible = attr(tag, "visibility") != "hidden";
        l.mode = blendNameFor(attr(tag, "composite-op"));
        std::string bytes;
        if (src.empty() || !readEntry(z, src, bytes, 256u << 20)) {
            error = "cannot read '" + path + "': layer '" + l.name + "' has no readable image '" + src + "'";
            return false;
        }
        char name[] = "/tmp/hostkit-ora-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            if (fd >= 0) close(fd);
            std::remove(name);
            error = "cannot read '" + path + "': no room for a temporary file";
            return false;
        }
        close(fd);
        const bool ok = readImageFile(name, l.image);
        std::remove(name);
        if (!ok) {
            error = "cannot read '" + path + "': layer '" + l.name + "' is not a readable PNG";
            return false;
        }
        topFirst.push_back(std::move(l));
    }
    if (topFirst.empty()) {
        error = "cannot read '" + path + "': the stack holds no layers";
        return false;
    }
    layers.assign(std::make_move_iterator(topFirst.rbegin()), std::make_move_iterator(topFirst.rend()));
    return true;
}

bool loadOpenRasterLayers(const std::vector<OraLayer>& layers, int32_t firstSlot, int32_t w, int32_t h,
                          std::vector<LayerInfo>& made, std::string& error) {
    if (firstSlot < 1 || firstSlot + static_cast<int64_t>(layers.size()) - 1 > 63) {
        error = "the page has no room for " + std::to_string(layers.size()) + " layers from slot " +
                std::to_string(firstSlot);
        return false;
    }
    std::vector<LayerInfo> out;
    int32_t slot = firstSlot;
    for (const OraLayer& l : layers) {
        LayerInfo info{slot++, l.name, l.visible, l.opacity, l.mode};
        if (!putLayer(info, l.image, l.x, l.y, w, h, error)) return false;
        out.push_back(std::move(info));
    }
    made = std::move(out);
    return true;
}

}  // namespace hostkit
