/*
 * Saves and opens the document and keeps a crash-recovery copy. A `.ora` path goes through
 * hostkit's OpenRaster writer and reader, which exchange each layer's engine slot, name,
 * visibility, opacity and mode. Any other save extension writes the flattened RGBA page. Opening
 * builds a separate `Document` in the engine and assigns it over the caller's only once it is
 * complete, or when falling back to a blank page. The recovery functions all derive the same
 * `recovery.ora` path from the environment and write, test for or remove that one file.
 */
#include "files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "cli.h"
#include "hostkit/openraster.h"
#include "orvcore.h"
#include "player.h"

namespace studio {

namespace {

// Returns the extension with its dot, lower-cased byte by byte, so "Photo.ORA" gives ".ora" and a
// path without an extension gives an empty string. The `unsigned char` cast keeps `tolower`
// defined for bytes above 127.
std::string lowerExtension(const std::string& path) {
    std::string e = std::filesystem::path(path).extension().string();
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

}  // namespace

const std::vector<std::string>& saveExtensions() {
    static const std::vector<std::string> v = {".ora", ".png", ".jpg", ".tif", ".psd"};
    return v;
}

bool isLayeredPath(const std::string& path) { return lowerExtension(path) == ".ora"; }

bool writeLayered(const std::string& path, const Document& doc, std::string& error) {
    std::vector<hostkit::LayerInfo> layers;
    for (int i = 0; i < static_cast<int>(doc.layers().size()); ++i) {
        const Layer& l = doc.layers()[i];
        // Each layer is described by the engine slot that `Document::slotOf` gives for its stack
        // index. `openFile` checks the same mapping when reading.
        layers.push_back({Document::slotOf(i), l.name, l.visible, l.opacity, l.mode});
    }
    return hostkit::writeOpenRaster(path, doc.width(), doc.height(), layers, error);
}

bool saveFile(const std::string& path, Document& doc, std::string& error) {
    const std::string ext = lowerExtension(path);
    // For example, "pic.gif" yields ".gif", which is not in the list, so the save fails before
    // anything is written and the document is untouched.
    if (std::find(saveExtensions().begin(), saveExtensions().end(), ext) == saveExtensions().end()) {
        error = "cannot save '" + path + "': the name must end in .ora, .png, .jpg, .tif or .psd";
        return false;
    }
    bool ok;
    if (ext == ".ora") {
        ok = writeLayered(path, doc, error);
    } else {
        const std::vector<uint8_t> rgba = doc.flattened();
        ok = orvpaint::writeRGBA32(path, rgba.data(), doc.width(), doc.height(), error);
    }
    // `saved` is called only on success, so a failed save leaves the document's path and state as
    // they were.
    if (ok) doc.saved(path);
    return ok;
}

bool openFile(const std::string& path, Document& doc, std::string& error) {
    if (hostkit::isOpenRaster(path)) {
        int32_t w = 0, h = 0;
        std::vector<hostkit::OraLayer> ora;
        if (!hostkit::readOpenRaster(path, w, h, ora, error)) return false;
        const uint8_t white[3] = {255, 255, 255};
        Document fresh;
        if (!fresh.create(w, h, white, error)) return false;
        ORV_DeleteLayer(2);  // the stack comes from the file
        std::vector<hostkit::LayerInfo> made;
        // The file's layers are created in the engine starting at slot 1.
        if (!hostkit::loadOpenRasterLayers(ora, 1, w, h, made, error)) {
            // The old page is gone and the new one half made: the document becomes a blank
            // page of the file's size, so what the window shows and the engine holds agree.
            std::string ignored;
            if (fresh.create(w, h, white, ignored)) doc = fresh;
            return false;
        }
        std::vector<Layer> layers;
        for (const hostkit::LayerInfo& m : made) {
            // The n-th made layer must sit in `slotOf(n)`, so any gap or reordering fails the open
            // rather than mislabelling layers.
            if (m.slot != Document::slotOf(static_cast<int>(layers.size()))) {
                error = "cannot open '" + path + "': its layers did not land in consecutive slots";
                return false;
            }
            layers.push_back({m.name, m.visible, m.opacity, m.mode});
        }
        fresh.adopt(w, h, layers);
        doc = fresh;
        doc.setPath(path);
        return true;
    }
    // A plain picture is read by the engine into a separate new-RGBA buffer, which is not yet part
    // of any layer.
    if (!ORV_ReadFromFile(path.c_str())) {
        const std::string why = orvpaint::whyUnreadable(path);
        error = "cannot open '" + path + "'" + (why.empty() ? "" : ": " + why);
        return false;
    }
    const int32_t w = ORV_GetNewRGBAWidth(), h = ORV_GetNewRGBAHeight();
    const uint8_t white[3] = {255, 255, 255};
    Document fresh;
    if (!fresh.create(w, h, white, error)) {
        ORV_DeleteNewRGBA();
        return false;
    }
    // Order matters here. Layer 1 is selected, the buffer is copied into it, and only then is the
    // buffer freed.
    ORV_SetLayer(1);
    ORV_SetInNewRGBA();
    ORV_DeleteNewRGBA();
    // Re-adopts `fresh`'s own layer list, now with the picture in layer 1.
    fresh.adopt(w, h, fresh.layers());
    doc = fresh;
    // Only an `.ora` path is remembered as the document's file. A picture opened from any other
    // format gets an empty path.
    doc.setPath(isLayeredPath(path) ? path : std::string());
    return true;
}

std::string recoveryPath() {
    std::string dir;
    // The first non-empty variable wins. For example, with `ORVSTUDIO_RECOVERY_DIR` unset and
    // `XDG_STATE_HOME=/s`, the result is `/s/orvstudio/recovery.ora`.
    if (const char* d = std::getenv("ORVSTUDIO_RECOVERY_DIR"); d && *d) dir = d;
    else if (const char* s = std::getenv("XDG_STATE_HOME"); s && *s) dir = std::string(s) + "/orvstudio";
    else if (const char* h = std::getenv("HOME"); h && *h) dir = std::string(h) + "/.local/state/orvstudio";
    else dir = "/tmp/orvstudio";
    return dir + "/recovery.ora";
}

bool writeRecovery(const Document& doc, std::string& error) {
    const std::string path = recoveryPath();
    std::error_code ec;
    // The `error_code` overload keeps a filesystem error here from throwing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeLayered(path, doc, error);
}

bool hasRecovery() {
    std::error_code ec;
    // With an `error_code`, an unreadable or absent path yields `false` instead of an exception.
    return std::filesystem::is_regular_file(recoveryPath(), ec);
}

void discardRecovery() {
    std::error_code ec;
    // A missing recovery file is not an error here.
    std::filesystem::remove(recoveryPath(), ec);
}

}  // namespace studio
