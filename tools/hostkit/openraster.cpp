#include "hostkit/openraster.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#include <pugixml.hpp>

#include "hostkit/numbers.h"
#include "orvcore.h"

namespace hostkit {

namespace {

constexpr const char* kMime = "image/openraster";
// Our own attributes live in this namespace, declared on <image> with the prefix below.
constexpr const char* kNamespace = "urn:orvcore:openraster";
constexpr const char* kPrefix = "orvcore";
constexpr int kMaxLayers = 62;  // slots 2..63 of the engine's page
constexpr int kMaxDepth = 64;   // groups nested deeper are refused, not followed
constexpr zip_uint64_t kMaxStackXml = 16u << 20;
constexpr zip_uint64_t kMaxLayerFile = 256u << 20;

// Blend modes that other programs draw the same way, with their composite-op. Every other
// mode is written as src-over, which every reader draws, with the mode itself in our own
// attribute beside it.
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
constexpr const char* kFallbackOp = "svg:src-over";

const char* standardOp(const std::string& blend) {
    for (const OpPair& p : kOps)
        if (blend == p.blend) return p.op;
    return nullptr;
}

// Files written before the mode attribute existed carry "orvpaint:" and the mode's name in
// lower case with dashes as their composite-op; they still read back as the mode.
std::string legacyOp(const std::string& blend) {
    std::string s = "orvpaint:";
    for (char c : blend) s += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isEngineBlendName(const std::string& name) {
    for (int32_t id = 0; id < 64; ++id)
        if (const char* n = ORV_GetBlendModeName(id))
            if (name == n) return true;
    return false;
}

// Text fit for an XML attribute: invalid UTF-8 becomes U+FFFD and control characters that
// XML cannot hold are dropped, so every reader opens the file.
std::string xmlSafe(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') r += static_cast<char>(c);
            ++i;
            continue;
        }
        const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
        bool ok = n != 0 && i + n <= s.size();
        uint32_t cp = n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; ok && k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not characters.
        ok = ok && !(n == 3 && cp < 0x800) && !(n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
             !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF;
        if (ok) {
            r.append(s, i, n);
            i += n;
        } else {
            r += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return r;
}

std::string trimmed(const char* s) {
    std::string t = s;
    const char* ws = " \t\r\n";
    const size_t a = t.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    return t.substr(a, t.find_last_not_of(ws) - a + 1);
}

// A number as the file writes it ("0.6", " 1 ", "1e-1"), read the same whatever the locale.
bool parseReal(const std::string& s, double& out) {
    const std::string t = trimmed(s.c_str());
    const char* b = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char* e = t.data() + t.size();
    double v = 0;
    const auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Opacity 0..1 in the file, percent on the page; a missing or unreadable value is opaque.
double fileOpacity(const pugi::xml_node& n) {
    double o = 1.0;
    if (!parseReal(n.attribute("opacity").value(), o)) o = 1.0;
    return std::clamp(o, 0.0, 1.0);
}
int32_t percent(double o) { return static_cast<int32_t>(std::lround(o * 100)); }

int32_t offsetOf(const pugi::xml_node& n, const char* key) {
    int64_t v = 0;
    return parseInt(trimmed(n.attribute(key).value()), -1000000, 1000000, v) ? static_cast<int32_t>(v) : 0;
}

bool hidden(const pugi::xml_node& n) {
    std::string v = trimmed(n.attribute("visibility").value());
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v == "hidden";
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

// A read of stack.xml: the layers top first as the file lists them, their pictures read as
// they are met.
struct StackReader {
    zip_t* zip;
    const std::string& path;
    std::string modeAttr;  // our blend-mode attribute under the prefix the file declares
    std::vector<OraLayer> topFirst;
    std::string error;

    std::string modeOf(const pugi::xml_node& n) const {
        const std::string own = n.attribute(modeAttr.c_str()).value();
        if (!own.empty() && isEngineBlendName(own)) return own;
        const pugi::xml_attribute op = n.attribute("composite-op");
        return op ? blendNameFor(trimmed(op.value())) : "Normal";
    }

    bool readLayer(const pugi::xml_node& n, const std::shared_ptr<OraGroup>& group, int32_t dx, int32_t dy) {
        if (topFirst.size() == kMaxLayers) {
            error = "cannot read '" + path + "': more than " + std::to_string(kMaxLayers) + " layers";
            return false;
        }
        OraLayer l;
        l.name = n.attribute("name").value();
        l.x = offsetOf(n, "x") + dx, l.y = offsetOf(n, "y") + dy;
        l.opacity = percent(fileOpacity(n));
        l.visible = !hidden(n);
        l.mode = modeOf(n);
        l.group = group;
        const std::string src = trimmed(n.attribute("src").value());
        std::string bytes;
        if (src.empty() || !readEntry(zip, src, bytes, kMaxLayerFile)) {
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
        return true;
    }

    // The children of a <stack>, top first; stack offsets add to those of what they hold.
    bool readStack(const pugi::xml_node& stack, const std::shared_ptr<OraGroup>& group, int32_t dx, int32_t dy,
                   int depth) {
        if (depth > kMaxDepth) {
            error = "cannot read '" + path + "': groups nested deeper than " + std::to_string(kMaxDepth);
            return false;
        }
        for (const pugi::xml_node& n : stack.children()) {
            const std::string tag = n.name();
            if (tag == "layer") {
                if (!readLayer(n, group, dx, dy)) return false;
            } else if (tag == "stack") {
                auto g = std::make_shared<OraGroup>();
                g->name = n.attribute("name").value();
                const double o = fileOpacity(n);
                g->opacity = percent(o);
                g->visible = !hidden(n);
                g->mode = modeOf(n);
                g->parent = group;
                // A group passes its layers through only when nothing asks for it to be drawn on
                // its own: isolation "auto" (the default), normal blending and full opacity.
                const std::string iso = trimmed(n.attribute("isolation").value());
                g->isolated = !(iso.empty() || iso == "auto") || g->mode != "Normal" || o < 1.0;
                if (!readStack(n, g, dx + offsetOf(n, "x"), dy + offsetOf(n, "y"), depth + 1)) return false;
            }
            // Text and unknown elements hold no pixels the engine can show; they are skipped.
        }
        return true;
    }
};

// The prefix a document gives our namespace on <image>, or ours when it declares none.
std::string prefixFor(const pugi::xml_node& image) {
    for (const pugi::xml_attribute& a : image.attributes()) {
        const std::string name = a.name();
        if (name.rfind("xmlns:", 0) == 0 && std::string(a.value()) == kNamespace) return name.substr(6);
    }
    return kPrefix;
}

}  // namespace

std::string compositeOpFor(const std::string& blend) {
    const char* op = standardOp(blend);
    return op ? op : kFallbackOp;
}

std::string blendNameFor(const std::string& op) {
    for (const OpPair& p : kOps)
        if (op == p.op) return p.blend;
    for (int32_t id = 0; id < 64; ++id)
        if (const char* n = ORV_GetBlendModeName(id))
            if (op == legacyOp(n)) return n;
    return "Normal";
}

bool writeOpenRaster(const std::string& path, int32_t w, int32_t h, const std::vector<LayerInfo>& layers,
                     std::string& error) {
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<std::string> pngs;  // kept alive until the zip is closed
    pngs.reserve(layers.size() + 2);
    std::vector<uint8_t> rgba(n * 4);
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node image = doc.append_child("image");
    image.append_attribute("version") = "0.0.5";
    image.append_attribute("w") = w;
    image.append_attribute("h") = h;
    image.append_attribute(("xmlns:" + std::string(kPrefix)).c_str()) = kNamespace;
    pugi::xml_node stack = image.append_child("stack");
    const std::string modeAttr = std::string(kPrefix) + ":blend-mode";
    // stack.xml lists the top layer first.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        // An empty slot is written as a transparent layer, not as the layer read before it.
        std::fill(rgba.begin(), rgba.end(), 0);
        ORV_GetRGBA32Layer(rgba.data(), w * 4, it->slot);
        pngs.emplace_back();
        if (!encodePng(rgba.data(), w, h, pngs.back())) {
            error = "cannot write '" + path + "': a layer could not be encoded";
            return false;
        }
        // Three decimals, with a point whatever the locale.
        char op[16];
        const int32_t o = std::clamp(it->opacity, 0, 100) * 10;
        std::snprintf(op, sizeof op, "%d.%03d", o / 1000, o % 1000);
        pugi::xml_node l = stack.append_child("layer");
        l.append_attribute("name") = xmlSafe(it->name).c_str();
        l.append_attribute("src") = ("data/layer" + std::to_string(it->slot) + ".png").c_str();
        l.append_attribute("x") = 0;
        l.append_attribute("y") = 0;
        l.append_attribute("opacity") = op;
        l.append_attribute("visibility") = it->visible ? "visible" : "hidden";
        l.append_attribute("composite-op") = compositeOpFor(it->mode).c_str();
        if (!standardOp(it->mode)) l.append_attribute(modeAttr.c_str()) = xmlSafe(it->mode).c_str();
    }
    std::ostringstream xml;
    doc.save(xml, " ", pugi::format_default, pugi::encoding_utf8);
    const std::string stackXml = xml.str();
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
    bool ok = addBytes(z, "mimetype", mime, true) && addBytes(z, "stack.xml", stackXml, false);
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
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, "stack.xml", 0, &st) != 0) {
        error = "cannot read '" + path + "': no stack.xml (not an OpenRaster file?)";
        return false;
    }
    if (!readEntry(z, "stack.xml", stack, kMaxStackXml)) {
        error = "cannot read '" + path + "': stack.xml is damaged or larger than 16 MiB";
        return false;
    }
    // A plain XML reader: no document type is loaded and no entity of the document's own is
    // expanded, so a stack cannot reach outside the file or grow without bound.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(stack.data(), stack.size(), pugi::parse_default);
    if (!parsed) {
        error = "cannot read '" + path + "': stack.xml is not well-formed XML (" + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    const pugi::xml_node image = doc.child("image");
    int64_t iw = 0, ih = 0;
    if (!parseInt(trimmed(image.attribute("w").value()), 1, 10000, iw) ||
        !parseInt(trimmed(image.attribute("h").value()), 1, 10000, ih)) {
        error = "cannot read '" + path + "': the stack's size is missing or outside 1..10000";
        return false;
    }
    const pugi::xml_node root = image.child("stack");
    StackReader reader{z, path, prefixFor(image) + ":blend-mode", {}, {}};
    try {
        if (!reader.readStack(root, nullptr, 0, 0, 0)) {
            error = reader.error;
            return false;
        }
    } catch (const std::bad_alloc&) {
        error = "cannot read '" + path + "': its layers do not fit in memory";
        return false;
    }
    if (reader.topFirst.empty()) {
        error = "cannot read '" + path + "': the stack holds no layers";
        return false;
    }
    w = static_cast<int32_t>(iw), h = static_cast<int32_t>(ih);
    layers.assign(std::make_move_iterator(reader.topFirst.rbegin()), std::make_move_iterator(reader.topFirst.rend()));
    return true;
}

namespace {

// Puts layers onto the page slot by slot, drawing isolated groups into one layer each.
struct PageLoader {
    const std::vector<OraLayer>& layers;
    int32_t width, height;
    std::string& error;

    // The group directly inside `within` that holds layer i, or null when the layer itself lies
    // directly inside it.
    const OraGroup* childGroup(size_t i, const OraGroup* within) const {
        const OraGroup* g = layers[i].group.get();
        if (g == within) return nullptr;
        while (g && g->parent.get() != within) g = g->parent.get();
        return g;
    }

    // Layers [begin, end), all inside `within`, from `slot` up; `shown` is false inside a
    // hidden group that passes its layers through.
    bool put(size_t begin, size_t end, const OraGroup* within, bool shown, int32_t& slot, std::vector<LayerInfo>& made) {
        for (size_t i = begin; i < end;) {
            const OraGroup* g = childGroup(i, within);
            if (!g) {
                const OraLayer& l = layers[i++];
                LayerInfo info{slot++, l.name, l.visible && shown, l.opacity, l.mode};
                if (!putLayer(info, l.image, l.x, l.y, width, height, error)) return false;
                made.push_back(std::move(info));
                continue;
            }
            size_t j = i;
            while (j < end && childGroup(j, within) == g) ++j;
            if (!g->isolated) {
                if (!put(i, j, g, shown && g->visible, slot, made)) return false;
            } else if (!drawGroup(i, j, *g, shown, slot, made)) {
                return false;
            }
            i = j;
        }
        return true;
    }

    // Draws the group's layers from transparency up, through the engine's merge, in the slots
    // from `slot` up, then keeps the result alone in the first of them as the group's layer.
    bool drawGroup(size_t begin, size_t end, const OraGroup& g, bool shown, int32_t& slot, std::vector<LayerInfo>& made) {
        const int32_t base = slot;
        std::vector<LayerInfo> inner;
        if (!put(begin, end, &g, true, slot, inner)) return false;
        std::vector<uint16_t> drawn;
        try {
            drawn.assign(static_cast<size_t>(width) * height * 4, 0);
        } catch (const std::bad_alloc&) {
            error = "not enough memory to draw the group '" + g.name + "'";
            return false;
        }
        for (const LayerInfo& info : inner)
            if (info.visible) ORV_MergeLayerInto(info.slot, drawn.data());
        for (int32_t s = base + 1; s < slot; ++s) ORV_DeleteLayer(s);
        LayerInfo info{base, g.name, g.visible && shown, g.opacity, g.mode};
        if (!putLayer(info, Image{}, 0, 0, width, height, error)) return false;
        ORV_SetRGBA64Layer(drawn.data(), width * 8, base);
        made.push_back(std::move(info));
        slot = base + 1;
        return true;
    }
};

}  // namespace

bool loadOpenRasterLayers(const std::vector<OraLayer>& layers, int32_t firstSlot, int32_t w, int32_t h,
                          std::vector<LayerInfo>& made, std::string& error) {
    if (firstSlot < 1 || firstSlot + static_cast<int64_t>(layers.size()) - 1 > 63) {
        error = "the page has no room for " + std::to_string(layers.size()) + " layers from slot " +
                std::to_string(firstSlot);
        return false;
    }
    std::vector<LayerInfo> out;
    int32_t slot = firstSlot;
    PageLoader loader{layers, w, h, error};
    if (!loader.put(0, layers.size(), nullptr, true, slot, out)) return false;
    made = std::move(out);
    return true;
}

}  // namespace hostkit
