// Writes a small seed file in every form each format of the format table writes (RGB and
// RGBA through a row encoder, RGB through a whole-buffer writer) into the directory given.
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/codecs/formats.h"

using namespace orv;

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::string dir = argv[1];
    const int w = 5, h = 3;
    std::vector<uint8_t> rgb(w * h * 3), rgba(w * h * 4);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 37);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 53);
    auto save = [&](const std::string& name, const VectorSink& s) {
        if (FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
            std::fwrite(s.bytes.data(), 1, s.bytes.size(), f);
            std::fclose(f);
        }
    };
    for (const ImageFormatRow& f : imageFormats()) {
        const std::string stem = std::string("seed_") + f.name;
        if (f.whole) {
            VectorSink s;
            if (f.whole(rgb.data(), w, h, s, {})) save(stem + "_rgb", s);
        }
        if (!f.rows) continue;
        for (int channels : {3, 4}) {
            VectorSink s;
            EncodeParams p;
            p.width = w, p.height = h, p.channels = channels, p.res = Resolution::dpi(300);
            if (encodeWithRows(f.rows, f.bottomUp, channels == 3 ? rgb.data() : rgba.data(), p, s))
                save(stem + (channels == 3 ? "_rgb" : "_rgba"), s);
        }
    }
    return 0;
}
