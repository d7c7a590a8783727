#include "files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "cli.h"
#include "ora.h"
#include "orvcore.h"
#include "player.h"

namespace studio {

namespace {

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
    std::vector<orvpaint::LayerInfo> layers;
    for (int i = 0; i < static_cast<int>(doc.layers().size()); ++i) {
        const Layer& l = doc.layers()[i];
        layers.push_back({Document::slotOf(i), l.name, l.visible, l.opacity, l.mode});
    }
    return orvpaint::writeLayers(path, doc.width(), doc.height(), layers, error);
}

bool saveFile(const std::string& path, Document& doc, std::string& error) {
    const std::string ext = lowerExtension(path);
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
    if (ok) doc.saved(path);
    return ok;
}

bool openFile(const std::string& path, Document& doc, std::string& error) {
    if (orvpaint::isOpenRaster(path)) {
        int32_t w = 0, h = 0;
        std::vector<orvpaint::OraLayer> ora;
        if (!orvpaint::readOpenRaster(path, w, h, ora, error)) return false;
        if (ora.empty() || static_cast<int>(ora.size()) > kMaxLayers) {
            error = "cannot open '" + path + "': it holds " + std::to_string(ora.size()) + " layers (1.." +
                    std::to_string(kMaxLayers) + " can be edited)";
            return false;
        }
        const uint8_t white[3] = {255, 255, 255};
        Document fresh;
        if (!fresh.create(w, h, white, error)) return false;
        std::vector<Layer> layers;
        for (size_t i = 0; i < ora.size(); ++i) {
            const int32_t slot = Document::slotOf(static_cast<int>(i));
            if (slot > 2 && !ORV_CreateLayer(slot, w, h)) {
                error = "not enough memory for " + std::to_string(ora.size()) + " layers";
                return false;
            }
            ORV_SetLayer(slot);
            ORV_Clear(0, 0, 0, 0);
            const orvpaint::OraLayer& o = ora[i];
            ORV_LoadRGBA32Layer(o.image.rgba.data(), o.image.width * 4, slot, o.x, o.y, o.image.width, o.image.height, 0);
            layers.push_back({o.name, o.visible, o.opacity, o.mode});
        }
        if (ora.size() == 1) ORV_DeleteLayer(2);
        fresh.adopt(w, h, layers);
        doc = fresh;
        doc.setPath(path);
        return true;
    }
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
    ORV_SetLayer(1);
    ORV_SetInNewRGBA();
    ORV_DeleteNewRGBA();
    fresh.adopt(w, h, fresh.layers());
    doc = fresh;
    doc.setPath(isLayeredPath(path) ? path : std::string());
    return true;
}

std::string recoveryPath() {
    std::string dir;
    if (const char* d = std::getenv("ORVSTUDIO_RECOVERY_DIR"); d && *d) dir = d;
    else if (const char* s = std::getenv("XDG_STATE_HOME"); s && *s) dir = std::string(s) + "/orvstudio";
    else if (const char* h = std::getenv("HOME"); h && *h) dir = std::string(h) + "/.local/state/orvstudio";
    else dir = "/tmp/orvstudio";
    return dir + "/recovery.ora";
}

bool writeRecovery(const Document& doc, std::string& error) {
    const std::string path = recoveryPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeLayered(path, doc, error);
}

bool hasRecovery() {
    std::error_code ec;
    return std::filesystem::is_regular_file(recoveryPath(), ec);
}

void discardRecovery() {
    std::error_code ec;
    std::filesystem::remove(recoveryPath(), ec);
}

}  // namespace studio
